/*
 * Draws template objects into a page's drawing commands, or only measures them when no output is
 * given, answering the bottom each takes in page units. ObjectPainter::draw sends every object
 * whose condition holds through drawOne, which clips non-text objects to the split-row window,
 * then drawShape, which picks the plain-text, rich-text, picture, line or rectangle path.
 * ImageCache loads each picture once per stored path, looking for relative ones in the template's
 * folder first. TextLayoutCache keeps plain-text line breaks keyed by font, width, text and
 * whole-word mode over two generations; startJob rotates them between jobs.
 */
#include "platform/report/ObjectPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/report/RtfReader.h"
#include "platform/vb/PathResolver.h"

namespace report {

namespace {

// Template millimetres times U give page units, the hundredths of a millimetre the page works in.
constexpr double U = kUnitsPerMM;
// Rich text is laid out at the page's own resolution (0.01 mm) without hinting, so the glyph
// positions of the layout are the ones the text is drawn with.
constexpr double kRichDpi = 2540.0;
// With kRichDpi at 2540 this is 1, so rich-text layout coordinates are already page units.
constexpr double kRichScale = 2540.0 / kRichDpi;
constexpr int kLeastStretch = 50;  // percent: a word kept whole is narrowed at most this far

// A static 1x1 image built once; it serves only as the paint device whose resolution the rich-text
// layout measures against.
QPaintDevice& richTextDevice() {
  static QImage device = [] {
    QImage img(1, 1, QImage::Format_ARGB32);
    // 2540 dpi over 0.0254 m per inch gives 100000 dots per metre.
    img.setDotsPerMeterX(qRound(kRichDpi / 0.0254));
    img.setDotsPerMeterY(qRound(kRichDpi / 0.0254));
    return img;
  }();
  return device;
}

// A font of the rich-text layout (point sizes) in page units.
QFont toPageUnits(QFont f) {
  // A font set by pixel size is turned back into points at the layout's 2540 dpi.
  const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / kRichDpi;
  // One point is 2540/72 page units, so 10 pt becomes 352.8, rounded to 353 pixels; never below 1.
  f.setPixelSize(qMax(1, qRound(points * 2540.0 / 72.0)));
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace

// A new folder makes relative paths resolve elsewhere, so the cached pictures are dropped; the
// same folder keeps them.
void ImageCache::setFolder(const QString& folder) {
  if (folder == m_folder) return;
  m_folder = folder;
  m_images.clear();
}

const QImage* ImageCache::image(const QString& storedPath) {
  auto it = m_images.constFind(storedPath);
  // A failed load is cached as a null image too, so a missing file is not tried again in this job
  // and answers nullptr.
  if (it == m_images.constEnd()) {
    QImage img;
    QString real = vb::resolvePath(storedPath);
    // The folder's copy is used only when it exists as a file; otherwise the resolved stored path
    // stands.
    if (!m_folder.isEmpty() && QDir::isRelativePath(real)) {
      const QString inFolder = vb::resolvePath(m_folder + QLatin1Char('/') + storedPath);
      if (QFileInfo(inFolder).isFile()) real = inFolder;
    }
    if (QFileInfo(real).isFile()) img.load(real);
    it = m_images.insert(storedPath, img);
  }
  return it->isNull() ? nullptr : &*it;
}

const QList<TextLayoutCache::Line>& TextLayoutCache::lines(const QFont& font, double width, const QString& paragraph,
                                                          bool wholeWords) {
  Key key{font, width, paragraph, wholeWords};
  if (const auto it = m_lines.constFind(key); it != m_lines.constEnd()) return *it;
  // Found only in the job before: moved into this job's table, so it survives the next startJob.
  if (m_previous.contains(key)) {
    QList<Line> lines = m_previous.take(key);
    return *m_lines.insert(std::move(key), std::move(lines));
  }
  QList<Line> lines;
  QTextLayout layout(paragraph, font);
  QTextOption option;
  // WordWrap lets an overlong word run past the width; the other mode cuts it anywhere.
  option.setWrapMode(wholeWords ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines.append({line.textStart(), line.textLength(), line.naturalTextWidth()});
  }
  layout.endLayout();
  // The reference points into the hash and holds only until the hash is changed by the next
  // insert.
  return *m_lines.insert(std::move(key), std::move(lines));
}

void TextLayoutCache::startJob() {
  // Entries the finished job did not use are dropped here, so nothing unused for two jobs is kept.
  m_previous = std::move(m_lines);
  m_lines.clear();
}

double ObjectPainter::draw(PageContent* out, const QList<DrawObject>& objects, const ValueScope& scope,
                           QList<LineSpan>* spans) {
  // Objects whose condition fails add nothing; with none shown the bottom is 0.
  double bottom = 0;
  for (const DrawObject& o : objects)
    if (o.when.test(scope)) bottom = qMax(bottom, drawOne(out, o, scope, spans));
  return bottom;
}

bool ObjectPainter::lineShown(double top, double bottom) const {
  // A 0.01-unit tolerance lets a line lying exactly on a window edge count as inside.
  return top >= m_windowTop - 0.01 && bottom <= m_windowBottom + 0.01;
}

double ObjectPainter::drawOne(PageContent* out, const DrawObject& o, const ValueScope& scope, QList<LineSpan>* spans) {
  // A window exists when either bound left its ±1e12 default; text is not clipped because its
  // drawing skips lines not wholly inside.
  const bool clip = out && (m_windowTop > -1e11 || m_windowBottom < 1e11) && o.type != DrawObject::Type::Text;
  if (clip) out->setClip(QRectF(-1e6, m_windowTop, 2e6, m_windowBottom - m_windowTop));
  const double bottom = drawShape(out, o, scope, spans);
  if (clip) out->setClip(std::nullopt);
  return bottom;
}

double ObjectPainter::drawShape(PageContent* out, const DrawObject& o, const ValueScope& scope, QList<LineSpan>* spans) {
  switch (o.type) {
    case DrawObject::Type::Text: {
      const auto sole = o.text.soleValue(scope);
      // Only text that soleValue resolves to a single rich-text value takes the RTF path; any
      // other text is rendered as plain.
      if (sole && sole->kind() == ValueKind::RichText) return drawRichText(out, o, sole->text, spans);
      return drawPlainText(out, o, o.text.render(scope), spans);
    }
    case DrawObject::Type::Picture: {
      const auto sole = o.text.soleValue(scope);
      return drawPicture(out, o, sole ? sole->text : o.text.render(scope));
    }
    case DrawObject::Type::Line:
      if (out)
        out->line(QLineF(QPointF(o.box.x() * U, o.box.y() * U), QPointF(o.end.x() * U, o.end.y() * U)), o.color,
                      o.lineWidth * U);
      // A line's bottom is its lower end point.
      return qMax(o.box.y(), o.end.y()) * U;
    case DrawObject::Type::Rect:
      if (out) out->rect(QRectF(o.box.topLeft() * U, o.box.size() * U), o.color, o.lineWidth * U, o.fill);
      return o.box.bottom() * U;
  }
  return 0;
}

double ObjectPainter::drawPlainText(PageContent* out, const DrawObject& o, const QString& input,
                                    QList<LineSpan>* spans) {
  const double top = o.box.y() * U;
  const double width = o.box.width() * U;
  // A height of zero or less gives limit -1: the text grows with its lines.
  const double limit = o.box.height() > 0 ? o.box.height() * U : -1;
  QString text = input;
  text.replace(QLatin1Char('\t'), QStringLiteral("    "));
  const QFontMetricsF fm(o.font);
  const double lineHeight = fm.lineSpacing();
  double y = 0;
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  const bool broken = text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
  // An empty text has no paragraphs, so it takes no line and, without a fixed height, ends at its
  // top.
  const QStringList paragraphs = text.isEmpty() ? QStringList() : broken ? text.split(breaks) : QStringList{text};
  // A text with a fixed height shows the lines that fit it.
  const auto fits = [&] { return limit < 0 || y + lineHeight <= limit + 0.5; };
  for (const QString& para : paragraphs) {
    if (!fits()) break;
    bool any = false;
    for (const TextLayoutCache::Line& line : m_layouts.lines(o.font, width, para, m_wholeWords)) {
      if (!fits()) break;
      any = true;
      const QString part = para.mid(line.start, line.length);
      // A blank line is not drawn but still takes its height and span.
      if (out && !part.trimmed().isEmpty() && lineShown(top + y, top + y + lineHeight)) {
        double x = 0;
        double natural = line.naturalWidth;
        QFont font = o.font;
        // A whole word wider than its field is drawn narrower, so it stays within its frame.
        if (m_wholeWords && natural > width && width > 0) {
          // Width 3000, natural 4000 gives 75 %; natural 10000 would give 30, raised to 50.
          font.setStretch(qMax(kLeastStretch, int(100 * width / natural)));
          // Re-measured with the narrowed font so the alignment uses the width actually drawn.
          natural = QFontMetricsF(font).horizontalAdvance(part.trimmed());
        }
        if (o.align & Qt::AlignRight) x = width - natural;
        else if (o.align & Qt::AlignHCenter) x = (width - natural) / 2;
        QString shown = part;
        while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
        // The baseline sits at the line top plus the ascent of the object's own font.
        out->text(QPointF(o.box.x() * U + x, top + y + fm.ascent()), shown, font, o.color);
      }
      if (spans) spans->append({top + y, top + y + lineHeight});
      y += lineHeight;
    }
    if (!any && fits()) {
      // An empty paragraph still takes its line.
      if (spans) spans->append({top + y, top + y + lineHeight});
      y += lineHeight;
    }
  }
  // With a fixed height the object always ends at its box bottom, however many lines were drawn.
  return top + (limit >= 0 ? limit : y);
}

double ObjectPainter::drawRichText(PageContent* out, const DrawObject& o, const QString& rtf, QList<LineSpan>* spans) {
  QTextDocument doc;
  doc.documentLayout()->setPaintDevice(&richTextDevice());
  doc.setDocumentMargin(0);
  QFont base = o.font;
  base.setPointSizeF(o.fontPoints);
  readRtf(rtf, doc, base);
  QTextCursor all(&doc);
  all.select(QTextCursor::Document);
  QTextCharFormat unhinted;
  unhinted.setFontHintingPreference(QFont::PreferNoHinting);
  // Applied after readRtf so every format it set loses hinting too.
  all.mergeCharFormat(unhinted);
  doc.setTextWidth(o.box.width() * U / kRichScale);
  const double top = o.box.y() * U;
  const double limit = o.box.height() > 0 ? o.box.height() * U : -1;
  double bottom = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    const QPointF origin = layout->position();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const double lineTop = top + (origin.y() + line.y()) * kRichScale;
      const double lineBottom = lineTop + line.height() * kRichScale;
      // The 0.5 tolerance matches the plain path; later blocks lie lower still.
      if (limit >= 0 && lineBottom - top > limit + 0.5) break;
      // Spans and bottom are counted before the window test, so measuring and windowed drawing
      // agree on the lines.
      if (spans) spans->append({lineTop, lineBottom});
      bottom = qMax(bottom, lineBottom - top);
      if (!out || !lineShown(lineTop, lineBottom)) continue;
      const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
      // Each fragment's part of the line is drawn on its own so it keeps its own font and colour.
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const int fragStart = frag.position() - block.position();
        const int s = qMax(fragStart, lineStart), e = qMin(fragStart + frag.length(), lineEnd);
        if (s >= e) continue;
        QString piece = block.text().mid(s, e - s);
        piece.replace(QChar::LineSeparator, QLatin1Char(' '));
        piece.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (piece.trimmed().isEmpty()) continue;
        const QTextCharFormat fmt = frag.charFormat();
        const double x = (origin.x() + line.cursorToX(s)) * kRichScale;
        out->text(QPointF(o.box.x() * U + x, lineTop + line.ascent() * kRichScale), piece, toPageUnits(fmt.font()),
                      fmt.foreground().style() == Qt::NoBrush ? o.color : fmt.foreground().color());
      }
    }
  }
  return top + (limit >= 0 ? limit : bottom);
}

double ObjectPainter::drawPicture(PageContent* out, const DrawObject& o, const QString& path) {
  const QRectF box(o.box.topLeft() * U, o.box.size() * U);
  // A blank path shows nothing and the object ends at its box bottom.
  const QImage* img = path.trimmed().isEmpty() ? nullptr : m_images.image(path.trimmed());
  if (!img) return box.bottom();
  QRectF target = box;
  if (box.height() <= 0) {
    // Box width 5000, picture 200 x 100: the drawn height is 2500; qMax guards against a zero
    // width.
    target.setHeight(box.width() * img->height() / qMax(1, img->width()));
  } else if (o.keepAspect) {
    // Kept in proportion and fitted inside the box from its top-left corner.
    const QSizeF fitted = QSizeF(img->size()).scaled(box.size(), Qt::KeepAspectRatio);
    target.setSize(fitted);
  }
  if (out) out->image(target, *img);
  // Whichever is lower, the box or the drawn picture, ends the object.
  return qMax(box.bottom(), target.bottom());
}

}  // namespace report
