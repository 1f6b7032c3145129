/*
 * Shows and edits the properties of the selected drawn objects, or of one band row, on a stacked
 * widget: page 0 holds the object form and page 1 the band form, with a red problem label below
 * them. show() and showBand() fill the widgets from the data they are given, and the user's
 * changes come back as edited(key, value) for objects or bandEdited(key, value) for bands. While
 * either method fills the widgets, m_filling is set, so the handlers that would emit for a changed
 * widget stay silent. Where the selected objects disagree on a value, its widget shows
 * "verschieden" and edits nothing until the user gives a value.
 */
#include "platform/report/PropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "platform/ui/Dialogs.h"

namespace report {

namespace {

using Selected = PropertyPanel::Selected;
using Type = DrawObject::Type;

// Upper bound of every length box in mm; x and y may also go as far below zero.
constexpr double kMaxMM = 10000;
// Both the special text and the placeholder for differing values; isValue tells this state apart
// by comparing against it.
const QString kDiffer = QStringLiteral("verschieden");

// The value every object has, or nothing when they differ.
template <typename T, typename F>
std::optional<T> shared(const QList<Selected>& objects, F value) {
  // Needs at least one object, since first() is read; show() guarantees this with its blank
  // object. Only operator== is needed. Example: widths 20, 20, 30 give nullopt, and 20, 20 give
  // 20.
  const T first = value(objects.first());
  for (const Selected& o : objects)
    if (!(value(o) == first)) return std::nullopt;
  return first;
}

// Shows `v`; differing values show as "verschieden", a value below `floor` the user cannot mean.
// `atFloor` names what the floor itself means ("automatisch").
void showNumber(QDoubleSpinBox* box, std::optional<double> v, double floor, const QString& atFloor = {}) {
  // A spin box shows its special text while its value equals its minimum. For a shared value, the
  // minimum is the floor and the text at the floor is `atFloor`. For differing values, the minimum
  // drops to floor - 1 and the value is set there, so "verschieden" shows. Example: width floor 0
  // gives minimum -1 and value -1.
  box->setSpecialValueText(v ? atFloor : kDiffer);
  box->setMinimum(v ? floor : floor - 1);
  if (box->value() != v.value_or(floor - 1)) box->setValue(v.value_or(floor - 1));
}

// False for the "verschieden" of a box.
bool isValue(const QDoubleSpinBox* box, double v) { return box->specialValueText() != kDiffer || v > box->minimum(); }

// Differing texts leave the field empty with "verschieden" as its hint. Resetting the modified
// flag makes editingFinished ignore this filling and react only to typing.
void showLine(QLineEdit* edit, std::optional<QString> text, const QString& placeholder = {}) {
  edit->setText(text.value_or(QString()));
  edit->setPlaceholderText(text ? placeholder : kDiffer);
  edit->setModified(false);
}

// Differing values leave no item chosen, and the box says so.
void showCombo(QComboBox* box, std::optional<QString> data) {
  // A value that is not among the items gives findData -1, which becomes 0, so the first item is
  // shown. Differing values set index -1, which shows the placeholder.
  box->setPlaceholderText(kDiffer);
  box->setCurrentIndex(data ? qMax(0, box->findData(*data)) : -1);
}

// The box is tristate only while the objects differ; the handlers ignore the partial state it
// shows then.
void showCheck(QCheckBox* box, std::optional<bool> on) {
  box->setTristate(!on);
  box->setCheckState(!on ? Qt::PartiallyChecked : (*on ? Qt::Checked : Qt::Unchecked));
}

}  // namespace

// length() and lineEdit() build and connect their widgets here, parented to this panel. The
// constructor ends with show({}), so the panel starts disabled on a blank object.
PropertyPanel::PropertyPanel(QWidget* parent)
    : QWidget(parent),
      m_pages(new QStackedWidget(this)),
      m_problem(new QLabel(this)),
      m_x(length("propX", QStringLiteral("x"), -kMaxMM)),
      m_y(length("propY", QStringLiteral("y"), -kMaxMM)),
      m_width(length("propWidth", QStringLiteral("width"), 0)),
      m_height(length("propHeight", QStringLiteral("height"), 0)),
      m_text(new QPlainTextEdit(this)),
      m_pictureButton(new QToolButton(this)),
      m_family(new QFontComboBox(this)),
      m_size(new QDoubleSpinBox(this)),
      m_bold(new QCheckBox(QStringLiteral("fett"), this)),
      m_italic(new QCheckBox(QStringLiteral("kursiv"), this)),
      m_underline(new QCheckBox(QStringLiteral("unterstrichen"), this)),
      m_align(new QComboBox(this)),
      m_color(new QLineEdit(this)),
      m_colorButton(new QToolButton(this)),
      m_lineWidth(length("propLineWidth", QStringLiteral("lineWidth"), 0)),
      m_when(lineEdit("propWhen", QStringLiteral("when"), false)),
      m_pageRule(new QComboBox(this)),
      m_bandCaption(lineEdit("bandCaption", QStringLiteral("caption"), true)),
      m_bandWhen(lineEdit("bandWhen", QStringLiteral("when"), true)),
      m_bandHeight(length("bandHeight", QStringLiteral("height"), 0, true)),
      m_bandPaddingTop(length("bandPaddingTop", QStringLiteral("paddingTop"), 0, true)),
      m_bandPaddingBottom(length("bandPaddingBottom", QStringLiteral("paddingBottom"), 0, true)) {
  // Every handler built here goes through this check, so that filling the widgets emits nothing.
  const auto emitIf = [this](const QString& key, const QJsonValue& v) {
    if (!m_filling) emit edited(key, v);
  };
  m_text->setObjectName(QStringLiteral("propText"));
  m_text->setTabChangesFocus(true);
  // Four lines of the current font, plus 12 px.
  m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 4 + 12);
  // Sends the whole text on every change, unlike the line edits, which wait until editing is
  // finished.
  connect(m_text, &QPlainTextEdit::textChanged, this,
          [this, emitIf] { emitIf(QStringLiteral("text"), m_text->toPlainText()); });
  m_pictureButton->setObjectName(QStringLiteral("propPictureButton"));
  m_pictureButton->setText(QStringLiteral("Datei wählen …"));
  // The panel does not choose the file itself; whoever listens to pictureRequested does.
  connect(m_pictureButton, &QToolButton::clicked, this, &PropertyPanel::pictureRequested);
  m_family->setObjectName(QStringLiteral("propFontFamily"));
  connect(m_family, &QFontComboBox::currentFontChanged, this,
          [emitIf](const QFont& f) { emitIf(QStringLiteral("font.family"), f.family()); });
  m_size->setObjectName(QStringLiteral("propFontSize"));
  // The floor of 1 matches the floor that show() passes, so 0 is this box's "verschieden".
  m_size->setRange(1, 1000);
  m_size->setDecimals(1);
  m_size->setSuffix(QStringLiteral(" pt"));
  // With keyboard tracking off, valueChanged comes once a typed number is committed, not for each
  // digit.
  m_size->setKeyboardTracking(false);
  connect(m_size, &QDoubleSpinBox::valueChanged, this, [this, emitIf](double v) {
    // Stepping up from "verschieden" (0) to 1 passes isValue and is emitted; staying at 0 does
    // not.
    if (isValue(m_size, v)) emitIf(QStringLiteral("font.size"), v);
  });
  // Gives each of the three boxes its object name and the JSON key it edits.
  for (auto [box, name, key] : {std::tuple{m_bold, "propBold", "font.bold"}, std::tuple{m_italic, "propItalic", "font.italic"},
                                std::tuple{m_underline, "propUnderline", "font.underline"}}) {
    box->setObjectName(QString::fromLatin1(name));
    const QString k = QString::fromLatin1(key);
    connect(box, &QCheckBox::stateChanged, this, [emitIf, k](int state) {
      // The partial state only displays differing values, so it is never sent as an edit.
      if (state != Qt::PartiallyChecked) emitIf(k, state == Qt::Checked);
    });
  }
  m_align->setObjectName(QStringLiteral("propAlign"));
  // The item data is the stored value; the German label is only displayed.
  m_align->addItem(QStringLiteral("links"), QStringLiteral("left"));
  m_align->addItem(QStringLiteral("zentriert"), QStringLiteral("center"));
  m_align->addItem(QStringLiteral("rechts"), QStringLiteral("right"));
  // activated fires only for a choice made by the user, not for the setCurrentIndex calls in
  // show().
  connect(m_align, &QComboBox::activated, this,
          [this, emitIf] { emitIf(QStringLiteral("align"), m_align->currentData().toString()); });
  m_color->setObjectName(QStringLiteral("propColor"));
  connect(m_color, &QLineEdit::editingFinished, this, [this, emitIf] {
    // Only typed text that parses as a colour is sent. An unparsable entry stays in the field but
    // changes nothing.
    if (m_color->isModified() && QColor::fromString(m_color->text()).isValid()) emitIf(QStringLiteral("color"), m_color->text());
  });
  m_colorButton->setObjectName(QStringLiteral("propColorButton"));
  m_colorButton->setText(QStringLiteral("…"));
  m_colorButton->setToolTip(QStringLiteral("Farbe wählen"));
  connect(m_colorButton, &QToolButton::clicked, this, [this, emitIf] {
    // The dialog starts from the colour in the field. Cancelling it, or choosing an invalid
    // colour, changes nothing.
    QColor colour = QColor::fromString(m_color->text());
    if (!ui::dialogs().colorDialog(colour) || !colour.isValid()) return;
    // setText clears the modified flag, so the later editingFinished of the field does not send
    // the colour a second time.
    m_color->setText(colour.name());
    emitIf(QStringLiteral("color"), colour.name());
  });
  m_pageRule->setObjectName(QStringLiteral("propPages"));
  // Each item carries its stored value as data, which show() matches through showCombo.
  m_pageRule->addItem(QStringLiteral("alle"), QStringLiteral("all"));
  m_pageRule->addItem(QStringLiteral("erste"), QStringLiteral("first"));
  m_pageRule->addItem(QStringLiteral("folgende"), QStringLiteral("following"));
  m_pageRule->addItem(QStringLiteral("letzte"), QStringLiteral("last"));
  m_pageRule->addItem(QStringLiteral("alle außer der letzten"), QStringLiteral("notlast"));
  connect(m_pageRule, &QComboBox::activated, this,
          [this, emitIf] { emitIf(QStringLiteral("pages"), m_pageRule->currentData().toString()); });

  // Bold, italic and underline share one unlabelled form row.
  auto* style = new QWidget(this);
  auto* styleRow = new QHBoxLayout(style);
  styleRow->setContentsMargins(0, 0, 0, 0);
  styleRow->addWidget(m_bold);
  styleRow->addWidget(m_italic);
  styleRow->addWidget(m_underline);
  // The colour field takes the spare width and the dialog button sits beside it.
  auto* colour = new QWidget(this);
  auto* colourRow = new QHBoxLayout(colour);
  colourRow->setContentsMargins(0, 0, 0, 0);
  colourRow->addWidget(m_color, 1);
  colourRow->addWidget(m_colorButton);
  auto* objectPage = new QWidget(this);
  objectPage->setObjectName(QStringLiteral("objectProperties"));
  auto* form = new QFormLayout(objectPage);
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(QStringLiteral("X (mm)"), m_x);
  form->addRow(QStringLiteral("Y (mm)"), m_y);
  form->addRow(QStringLiteral("Breite (mm)"), m_width);
  form->addRow(QStringLiteral("Höhe (mm)"), m_height);
  form->addRow(QStringLiteral("Text"), m_text);
  form->addRow(QStringLiteral("Bilddatei"), m_pictureButton);
  form->addRow(QStringLiteral("Schrift"), m_family);
  form->addRow(QStringLiteral("Größe"), m_size);
  form->addRow(QString(), style);
  form->addRow(QStringLiteral("Ausrichtung"), m_align);
  form->addRow(QStringLiteral("Farbe"), colour);
  form->addRow(QStringLiteral("Linienstärke (mm)"), m_lineWidth);
  form->addRow(QStringLiteral("Bedingung"), m_when);
  form->addRow(QStringLiteral("Seiten"), m_pageRule);

  auto* bandPage = new QWidget(this);
  bandPage->setObjectName(QStringLiteral("bandProperties"));
  auto* bandForm = new QFormLayout(bandPage);
  bandForm->setContentsMargins(0, 0, 0, 0);
  bandForm->addRow(QStringLiteral("Bezeichnung"), m_bandCaption);
  bandForm->addRow(QStringLiteral("Bedingung"), m_bandWhen);
  bandForm->addRow(QStringLiteral("Mindesthöhe (mm)"), m_bandHeight);
  bandForm->addRow(QStringLiteral("Abstand oben (mm)"), m_bandPaddingTop);
  bandForm->addRow(QStringLiteral("Abstand unten (mm)"), m_bandPaddingBottom);

  // The order sets the indexes that show() (0) and showBand() (1) switch to.
  m_pages->addWidget(objectPage);
  m_pages->addWidget(bandPage);
  m_problem->setObjectName(QStringLiteral("propProblem"));
  m_problem->setWordWrap(true);
  // The problem text is shown as given and is never read as markup.
  m_problem->setTextFormat(Qt::PlainText);
  m_problem->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
  m_problem->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  layout->addWidget(m_problem);
  layout->addStretch(1);
  // Starts on the blank object with the panel disabled.
  show({});
}

// Builds a millimetre box with two decimals whose edits go to bandEdited when `band` is set and to
// edited otherwise. showNumber may lower its minimum below `lo` later.
QDoubleSpinBox* PropertyPanel::length(const char* name, const QString& key, double lo, bool band) {
  auto* box = new QDoubleSpinBox(this);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(lo, kMaxMM);
  box->setDecimals(2);
  box->setSingleStep(1);
  box->setKeyboardTracking(false);
  connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, key, band](double v) {
    // Filling and the "verschieden" value are both dropped.
    if (m_filling || !isValue(box, v)) return;
    if (band) emit bandEdited(key, v);
    else emit edited(key, v);
  });
  return box;
}

// Builds a line edit whose finished, typed text goes to bandEdited when `band` is set and to
// edited otherwise.
QLineEdit* PropertyPanel::lineEdit(const char* name, const QString& key, bool band) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromLatin1(name));
  // Only what the user typed: leaving a field that shows "verschieden" changes nothing.
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, key, band] {
    if (m_filling || !edit->isModified()) return;
    if (band) emit bandEdited(key, edit->text());
    else emit edited(key, edit->text());
  });
  return edit;
}

// An empty problem hides the label.
void PropertyPanel::showProblem(const QString& problem) {
  m_problem->setText(problem);
  m_problem->setVisible(!problem.isEmpty());
}

void PropertyPanel::show(const QList<Selected>& objects) {
  // An empty selection is shown as one default object, so shared() and the position loop always
  // have an element; the panel is disabled then.
  static const DrawObject blank;
  const QList<Selected> shown = objects.isEmpty() ? QList<Selected>{Selected{{}, &blank, false}} : objects;
  m_filling = true;
  // Always switches to the object page, even after a band was shown.
  m_pages->setCurrentIndex(0);
  setEnabled(!objects.isEmpty());
  const auto all = [&shown](auto test) { return std::all_of(shown.begin(), shown.end(), test); };
  const auto of = [](std::initializer_list<Type> types) {
    return [types](const Selected& o) { return std::find(types.begin(), types.end(), o.drawn->type) != types.end(); };
  };
  // Each flag holds only when every shown object has that type.
  const bool texts = all(of({Type::Text}));
  const bool pictures = all(of({Type::Picture}));
  const bool lines = all(of({Type::Line}));

  // The selection stands where its leftmost and topmost objects do.
  double x = shown[0].drawn->box.x(), y = shown[0].drawn->box.y();
  // Position is never "verschieden". Example: objects at x 10 and 25 show x 10.
  for (const Selected& o : shown) {
    x = qMin(x, o.drawn->box.x());
    y = qMin(y, o.drawn->box.y());
  }
  showNumber(m_x, x, -kMaxMM);
  showNumber(m_y, y, -kMaxMM);
  // A line's extent may point either way.
  const double floor = lines ? -kMaxMM : 0;
  showNumber(m_width, shared<double>(shown, [](const Selected& o) {
               return o.drawn->type == Type::Line ? o.drawn->end.x() - o.drawn->box.x() : o.drawn->box.width();
             }), floor);
  // A text's height 0 grows with its lines, a picture's follows its shape.
  showNumber(m_height, shared<double>(shown, [](const Selected& o) {
               return o.drawn->type == Type::Line ? o.drawn->end.y() - o.drawn->box.y() : o.drawn->box.height();
             }), floor, all(of({Type::Text, Type::Picture})) ? QStringLiteral("automatisch") : QString());

  // For pictures, the text box shows the "source" value instead of "text".
  const auto text = shared<QString>(shown, [](const Selected& o) {
    return o.json.value(o.drawn->type == Type::Picture ? QLatin1String("source") : QLatin1String("text")).toString();
  });
  // The hint appears only when the values differ and the box applies to the selection.
  m_text->setPlaceholderText(text || !(texts || pictures) ? QString() : kDiffer);
  // When the box already shows the value, it is left untouched.
  if (m_text->toPlainText() != text.value_or(QString())) m_text->setPlainText(text.value_or(QString()));
  m_text->setEnabled(texts || pictures);
  // The blank object of an empty selection never enables the button.
  m_pictureButton->setEnabled(pictures && !objects.isEmpty());

  if (const auto family = shared<QString>(shown, [](const Selected& o) { return o.drawn->font.family(); })) {
    m_family->setCurrentFont(QFont(*family));
  } else {
    // Differing families leave no font chosen, with the hint in the combo's own edit.
    m_family->setCurrentIndex(-1);
    m_family->lineEdit()->setPlaceholderText(kDiffer);
  }
  showNumber(m_size, shared<double>(shown, [](const Selected& o) { return o.drawn->fontPoints; }), 1);
  showCheck(m_bold, shared<bool>(shown, [](const Selected& o) { return o.drawn->font.bold(); }));
  showCheck(m_italic, shared<bool>(shown, [](const Selected& o) { return o.drawn->font.italic(); }));
  showCheck(m_underline, shared<bool>(shown, [](const Selected& o) { return o.drawn->font.underline(); }));
  // An object without "align" counts as "left", so it matches objects that store "left".
  showCombo(m_align, shared<QString>(shown, [](const Selected& o) {
              return o.json.value(QLatin1String("align")).toString(QStringLiteral("left"));
            }));
  // Font settings apply only when the whole selection is text.
  for (QWidget* w : {static_cast<QWidget*>(m_family), static_cast<QWidget*>(m_size), static_cast<QWidget*>(m_bold),
                     static_cast<QWidget*>(m_italic), static_cast<QWidget*>(m_underline), static_cast<QWidget*>(m_align)})
    w->setEnabled(texts);

  // QColor::name gives "#rrggbb", the same form the colour field accepts back.
  showLine(m_color, shared<QString>(shown, [](const Selected& o) { return o.drawn->color.name(); }),
           QStringLiteral("#rrggbb"));
  // A single picture in the selection disables the colour field and its button.
  const bool coloured = all([](const Selected& o) { return o.drawn->type != Type::Picture; });
  m_color->setEnabled(coloured);
  m_colorButton->setEnabled(coloured);
  showNumber(m_lineWidth, shared<double>(shown, [](const Selected& o) { return o.drawn->lineWidth; }), 0);
  // Line width is editable only when every object is a line or a rectangle.
  m_lineWidth->setEnabled(all(of({Type::Line, Type::Rect})));
  showLine(m_when, shared<QString>(shown, [](const Selected& o) { return o.json.value(QLatin1String("when")).toString(); }));
  // A missing "pages" counts as "all".
  showCombo(m_pageRule, shared<QString>(shown, [](const Selected& o) {
              return o.json.value(QLatin1String("pages")).toString(QStringLiteral("all"));
            }));
  // The page rule is enabled only when every object is a page object.
  m_pageRule->setEnabled(all([](const Selected& o) { return o.pageObject; }));
  m_filling = false;
}

// Shows one band row on the band page. A missing key reads as an empty text or 0, and one row
// never differs, so "verschieden" cannot appear here.
void PropertyPanel::showBand(const QJsonObject& row) {
  m_filling = true;
  m_pages->setCurrentIndex(1);
  setEnabled(true);
  showLine(m_bandCaption, row.value(QLatin1String("caption")).toString());
  showLine(m_bandWhen, row.value(QLatin1String("when")).toString());
  // A height of 0 is the floor; with no `atFloor` text it shows as a plain number.
  showNumber(m_bandHeight, row.value(QLatin1String("height")).toDouble(), 0);
  showNumber(m_bandPaddingTop, row.value(QLatin1String("paddingTop")).toDouble(), 0);
  showNumber(m_bandPaddingBottom, row.value(QLatin1String("paddingBottom")).toDouble(), 0);
  m_filling = false;
}

}  // namespace report
