/*
 * Runs the template designer dialog, where the JSON text of a template file is the one source of
 * the design. Each change made on the page, in the property panel or by copy and paste builds a
 * whole new JSON document from m_document; edit checks it with Template::parse and pushes it as a
 * DocumentCommand onto the undo stack. applyDocument hands the parsed template to DesignCanvas,
 * refreshes the body notice and the property panel, and rewrites the text editor unless the change
 * came from that text. Typed text goes the other way through syncFromText: on a tab change, on
 * save and before each preview, which a single-shot timer starts after a pause in typing. An
 * application-wide event filter decides whether Ctrl+Z belongs to the focused editor or to the
 * design's undo stack.
 */
#include "platform/report/DesignerWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTime>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/report/IReportControl.h"
#include "platform/report/PageSource.h"
#include "platform/report/PageView.h"
#include "platform/report/PropertyPanel.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/ErrorStyle.h"

namespace report {

namespace {

// Pause after the last change to the text before the preview is rendered again; each change
// restarts the single-shot timer, so steady typing keeps putting it off.
constexpr int kPreviewDelayMs = 500;
// Role under which a value list item keeps the value's bare name; drags and insertSelectedValue
// read it from column 0.
constexpr int kNameRole = Qt::UserRole;
// Format of a dragged value: its name as UTF-8, which the canvas reads on a drop and reports
// through valueDropped.
const QString kValueMime = QStringLiteral("application/x-skrivant-value");
// Format of copied objects on the clipboard: a compact JSON array of the objects as written. paste
// accepts only this format.
const QString kObjectsMime = QStringLiteral("application/x-skrivant-objects");
// Repeated pastes of one copy multiply it by the paste count: 5, 10, 15 mm.
constexpr double kPasteOffset = 5;  // mm between a copy and what it was copied from

// What a template key is called where the user meets it (the undo list).
QString propertyName(const QString& key) {
  // Several keys share one name (x and y are both Position), so an undo entry reads the same
  // whichever coordinate changed; band keys arrive with the "band." prefix that setBandProperty
  // adds.
  static const QHash<QString, QString> names = {
      {QStringLiteral("x"), QStringLiteral("Position")},           {QStringLiteral("y"), QStringLiteral("Position")},
      {QStringLiteral("width"), QStringLiteral("Größe")},          {QStringLiteral("height"), QStringLiteral("Größe")},
      {QStringLiteral("text"), QStringLiteral("Text")},            {QStringLiteral("source"), QStringLiteral("Bilddatei")},
      {QStringLiteral("font.family"), QStringLiteral("Schriftart")}, {QStringLiteral("font.size"), QStringLiteral("Schriftgröße")},
      {QStringLiteral("font.bold"), QStringLiteral("Fett")},       {QStringLiteral("font.italic"), QStringLiteral("Kursiv")},
      {QStringLiteral("font.underline"), QStringLiteral("Unterstrichen")}, {QStringLiteral("align"), QStringLiteral("Ausrichtung")},
      {QStringLiteral("color"), QStringLiteral("Farbe")},          {QStringLiteral("lineWidth"), QStringLiteral("Linienstärke")},
      {QStringLiteral("when"), QStringLiteral("Bedingung")},       {QStringLiteral("pages"), QStringLiteral("Seiten")},
      {QStringLiteral("band.caption"), QStringLiteral("Bandbezeichnung")}, {QStringLiteral("band.when"), QStringLiteral("Bandbedingung")},
      {QStringLiteral("band.height"), QStringLiteral("Bandhöhe")},     {QStringLiteral("band.paddingTop"), QStringLiteral("Abstand oben")},
      {QStringLiteral("band.paddingBottom"), QStringLiteral("Abstand unten")},
  };
  // A key without an entry, such as x2, names itself.
  return names.value(key, key);
}

// Whether a key means something for an object: fonts for texts, line widths for what has a line...
bool appliesTo(const QString& key, DrawObject::Type type, bool pageObject) {
  using T = DrawObject::Type;
  // Example: "font.size" on a line or picture is skipped by setSelectionProperty, so a mixed
  // selection changes only its texts.
  if (key.startsWith(QLatin1String("font.")) || key == QLatin1String("align")) return type == T::Text;
  // For a picture "text" stands for its file, which setSelectionProperty writes to "source".
  if (key == QLatin1String("text")) return type == T::Text || type == T::Picture;
  if (key == QLatin1String("lineWidth")) return type == T::Line || type == T::Rect;
  if (key == QLatin1String("color")) return type != T::Picture;
  // "pages" is skipped for objects in row layouts and labels, which carry no page rule.
  if (key == QLatin1String("pages")) return pageObject;
  // Any other key, such as position, size or condition, is written to every selected object.
  return true;
}

QString typeName(int type) {
  // The flags are tested in this order and the first set one wins, so a value with both the
  // drawing and the text flag shows as a drawing; with no flag set it shows as text.
  if (type & kTypeDrawing) return QStringLiteral("Zeichnung");
  if (type & kTypeText) return QStringLiteral("Text");
  if (type & kTypeNumeric) return QStringLiteral("Zahl");
  if (type & kTypeDate) return QStringLiteral("Datum");
  if (type & kTypeBoolean) return QStringLiteral("Ja/Nein");
  if (type & kTypeRichText) return QStringLiteral("RTF-Text");
  return QStringLiteral("Text");
}

// With six objects over the body the notice names four and adds "2 weitere".
constexpr qsizetype kNamedOverBody = 4;  // objects the body notice names, the rest it counts

// An object without a text of its own, as the user knows it.
QString objectKind(const QString& type) {
  // Any type other than line, rect or picture is named as a text.
  if (type == QLatin1String("line")) return QStringLiteral("eine Linie");
  if (type == QLatin1String("rect")) return QStringLiteral("ein Rechteck");
  if (type == QLatin1String("picture")) return QStringLiteral("ein Bild");
  return QStringLiteral("ein Text");
}

// One line of the sample value for the list; the whole value is the tool tip.
QString sampleLine(const QString& contents) {
  // simplified folds line breaks and runs of spaces into single spaces, so the sample fits one
  // row.
  QString line = contents.simplified();
  // Longer than 80 characters: 79 are kept and an ellipsis is added, so the cell holds at most 80.
  if (line.size() > 80) line = line.left(79) + QChar(0x2026);
  return line;
}

// The value list hands a dragged value to the page by its name.
class ValueList : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  // Two formats: the canvas reads the bare name, other targets such as the text editor get
  // "{name}", the reference as a template writes it.
  QStringList mimeTypes() const override { return {kValueMime, QStringLiteral("text/plain")}; }
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    // Only the first item is carried, whatever else is selected.
    if (items.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    const QString name = items[0]->data(0, kNameRole).toString();
    data->setData(kValueMime, name.toUtf8());
    data->setText(QStringLiteral("{%1}").arg(name));
    return data;
  }
};

// A file's path as the user reads it.
QString shownPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

// The designer's undo and redo keys, whatever the platform's own are.
QList<QKeySequence> undoKeys() { return {QKeySequence(Qt::CTRL | Qt::Key_Z)}; }
// Two redo keys, Ctrl+Y and Ctrl+Shift+Z; eventFilter tests a key against both lists.
QList<QKeySequence> redoKeys() {
  return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

// Lengths are kept in hundredths of a millimetre, as the pages are laid out.
double mm(double v) { return std::round(v * 100) / 100; }

// Every section other than Header and Footer maps to the body rows array.
const char* rowKey(Section s) {
  switch (s) {
    case Section::Header: return "header";
    case Section::Footer: return "footer";
    default: return "rows";
  }
}

// The row layout of a band as written.
QJsonObject rowOf(const QJsonObject& doc, const ObjectRef& list) {
  // Reads table.<key>[row]; a missing table, array or row gives an empty object, so a caller sees
  // no keys and no objects.
  const QJsonArray rows = doc.value(QLatin1String("table")).toObject().value(QLatin1String(rowKey(list.section))).toArray();
  return rows.at(list.row).toObject();
}

// Rebuilds the chain from the bottom up: QJsonObject and QJsonArray are values, so the changed row
// goes into its array, the array into the table and the table into the document, each inserted
// back.
QJsonObject withRow(QJsonObject doc, const ObjectRef& list, const QJsonObject& row) {
  QJsonObject table = doc.value(QLatin1String("table")).toObject();
  const QString rowsKey = QString::fromLatin1(rowKey(list.section));
  QJsonArray rows = table.value(rowsKey).toArray();
  rows.replace(list.row, row);
  table.insert(rowsKey, rows);
  doc.insert(QStringLiteral("table"), table);
  return doc;
}

// Page objects lie in the top-level "objects", a label's in label.objects, a row layout's in
// table.<key>[row].objects.
QJsonArray objectsOf(const QJsonObject& doc, const ObjectRef& list) {
  switch (list.section) {
    case Section::Page: return doc.value(QLatin1String("objects")).toArray();
    case Section::Label: return doc.value(QLatin1String("label")).toObject().value(QLatin1String("objects")).toArray();
    default: return rowOf(doc, list).value(QLatin1String("objects")).toArray();
  }
}

// Counterpart of objectsOf: writes `objects` back where objectsOf reads them and returns the whole
// changed document.
QJsonObject withObjects(QJsonObject doc, const ObjectRef& list, const QJsonArray& objects) {
  const QString key = QStringLiteral("objects");
  switch (list.section) {
    case Section::Page:
      doc.insert(key, objects);
      break;
    case Section::Label: {
      QJsonObject label = doc.value(QLatin1String("label")).toObject();
      label.insert(key, objects);
      doc.insert(QStringLiteral("label"), label);
      break;
    }
    default: {
      QJsonObject row = rowOf(doc, list);
      row.insert(key, objects);
      // A row's objects go back through withRow, which also rebuilds the table, so this branch
      // returns its own document.
      return withRow(doc, list, row);
    }
  }
  return doc;
}

QPointF onGrid(const QPointF& at) {
  // Rounds each coordinate to the nearest grid step; with the 1 mm grid (12.4, 7.6) becomes (12,
  // 8).
  return QPointF(std::round(at.x() / DesignCanvas::kGrid), std::round(at.y() / DesignCanvas::kGrid)) * DesignCanvas::kGrid;
}

// `o` moved by `delta` mm; a line's end moves with it (without one it sits on the start and
// follows anyway).
QJsonObject shifted(QJsonObject o, const QPointF& delta) {
  // Each coordinate is rounded to hundredths after the shift (mm), so repeated moves never pile up
  // longer decimals.
  const auto shift = [&o](const QString& key, double d) {
    o.insert(key, mm(o.value(key).toDouble() + d));
  };
  // Example: a line from (10, 10) to (50, 10) moved by (5, 2) runs from (15, 12) to (55, 12); x2
  // and y2 are only written where they already stand.
  if (o.contains(QLatin1String("x2"))) shift(QStringLiteral("x2"), delta.x());
  if (o.contains(QLatin1String("y2"))) shift(QStringLiteral("y2"), delta.y());
  shift(QStringLiteral("x"), delta.x());
  shift(QStringLiteral("y"), delta.y());
  return o;
}

// Reads `text` as a template: the JSON as written and the template as it prints.
std::optional<Template> readTemplate(const QString& text, QJsonObject* doc, QString* problem) {
  // Blank text gets its own message before JSON parsing starts.
  if (text.trimmed().isEmpty()) {
    *problem = QStringLiteral("Die Vorlage ist leer.");
    return std::nullopt;
  }
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) {
    // The parse error's offset becomes a line for the user: the newlines among the first `offset`
    // characters, plus one.
    const int line = int(text.left(error.offset).count(QLatin1Char('\n'))) + 1;
    *problem = QStringLiteral("Zeile %1: %2").arg(line).arg(error.errorString());
    return std::nullopt;
  }
  if (!json.isObject()) {
    *problem = QStringLiteral("Die Vorlage ist kein JSON-Objekt.");
    return std::nullopt;
  }
  // Well-formed JSON is not enough: Template::parse checks the template's own rules and fills
  // `problem` when they fail.
  auto t = Template::parse(text.toUtf8(), problem);
  // `doc` is written only on success, so a caller's document stays as it was when the text does
  // not read.
  if (t) *doc = json.object();
  return t;
}

}  // namespace

// One change of the template: the whole document before and after. Edits of one property in a
// row (typing a text) merge into one step.
class DocumentCommand : public QUndoCommand {
 public:
  // `what` is the undo entry's text; an empty mergeKey keeps the command from ever merging;
  // `fromText` marks a change read in from the text editor.
  DocumentCommand(DesignerWindow* window, QJsonObject before, QJsonObject after, const QString& what,
                  const QString& mergeKey, bool fromText)
      : QUndoCommand(what),
        m_window(window),
        m_before(std::move(before)),
        m_after(std::move(after)),
        m_mergeKey(mergeKey),
        m_fromText(fromText) {}

  // The text the user typed is kept as typed the first time.
  void redo() override {
    // The first redo is QUndoStack::push's own call; for a change from the text the editor already
    // shows it, so its text is not replaced. Any later redo writes the text again.
    m_window->applyDocument(m_after, !m_fromText);
    m_fromText = false;
  }
  // Undo always rewrites the editor, since it still holds the text of the newer document.
  void undo() override { m_window->applyDocument(m_before, true); }
  // Every command with a merge key has the same id, so QUndoStack offers each one to the command
  // before it; mergeWith then compares the keys.
  int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* o = static_cast<const DocumentCommand*>(other);
    // Example: three keystrokes in a text field arrive as three edits keyed "text" and become one
    // step.
    if (o->m_mergeKey != m_mergeKey) return false;
    // Only the end state is taken; m_before stays that of the first edit, so one undo goes back
    // over all merged edits.
    m_after = o->m_after;
    return true;
  }

 private:
  // The window owns the stack and clears it in its destructor, so no command runs after the window
  // is gone.
  DesignerWindow* m_window;
  QJsonObject m_before, m_after;
  QString m_mergeKey;
  bool m_fromText;
};

DesignerWindow::DesignerWindow(const DesignRequest& request, QWidget* parent)
    : QDialog(parent),
      m_request(request),
      m_tabs(new QTabWidget(this)),
      m_canvas(new DesignCanvas(this)),
      m_pageArea(new QScrollArea(this)),
      m_bodyNotice(new QLabel(this)),
      m_properties(new PropertyPanel(this)),
      m_problemLabel(new QLabel(this)),
      m_editor(new QPlainTextEdit(this)),
      m_values(new ValueList(this)),
      m_previewStack(new QStackedWidget(this)),
      m_view(new PageView(this)),
      m_message(new QLabel(this)),
      m_timer(new QTimer(this)),
      m_status(new QStatusBar(this)),
      m_undo(new QUndoStack(this)),
      m_tools(new QActionGroup(this)) {
  // Which file is open, and whether it holds changes not saved ("[*]").
  setWindowTitle(QStringLiteral("%1[*] – %2").arg(QFileInfo(request.templatePath).fileName(), request.title));
  // The dialog gets a maximize button besides its default ones.
  setWindowFlag(Qt::WindowMaximizeButtonHint);

  // The scroll area holding the canvas; page actions are added to it, so their keys work only
  // while focus lies in the page.
  auto* designPage = m_pageArea;
  designPage->setObjectName(QStringLiteral("designPage"));
  designPage->setWidget(m_canvas);
  designPage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  designPage->setBackgroundRole(QPalette::Dark);
  m_canvas->setObjectName(QStringLiteral("designCanvas"));
  // What prints over the body rows is told above the page for as long as it lies there.
  m_bodyNotice->setObjectName(QStringLiteral("bodyNotice"));
  m_bodyNotice->setTextFormat(Qt::PlainText);
  m_bodyNotice->setWordWrap(true);
  // The problem label's colours, with a bar down the left side.
  m_bodyNotice->setStyleSheet(QStringLiteral("QLabel { background: #fff3cd; color: #6b4b00; border-left: 4px solid #e65100; padding: 6px; }"));
  m_bodyNotice->hide();
  auto* designTab = new QWidget(this);
  auto* designLayout = new QVBoxLayout(designTab);
  designLayout->setContentsMargins(0, 0, 0, 0);
  designLayout->setSpacing(0);
  designLayout->addWidget(m_bodyNotice);
  designLayout->addWidget(designPage, 1);

  auto* toolBar = new QToolBar(this);
  // `text` marks the button's Alt letter with "&".
  const auto action = [&](const char* name, const QString& text, const QKeySequence& key, auto slot) {
    // Each action made by this lambda goes on the toolbar; `slot` is any callable or member
    // pointer that connect accepts.
    QAction* a = toolBar->addAction(text);
    a->setIconText(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // Actions of the page only: the text editor and the panel keep these keys for typing.
  const auto pageAction = [&](QAction* a) {
    // WidgetWithChildrenShortcut: Delete, copy, paste and duplicate fire only while focus lies in
    // the page's scroll area or the canvas in it, so Delete in the text editor or a panel field
    // still deletes characters.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    designPage->addAction(a);
    return a;
  };
  // QKeySequence::Save is the platform's own save key.
  action("saveTemplate", QStringLiteral("&Speichern"), QKeySequence::Save, [this] { save(); });
  toolBar->addSeparator();
  // Undo and redo keep their captions, so the tools beside them stay where they are; what they
  // would undo is in their tool tips. Their keys hold in the whole window (eventFilter).
  QAction* undo = action("undo", QStringLiteral("Rückgängig"), {}, [this] { m_undo->undo(); });
  QAction* redo = action("redo", QStringLiteral("Wiederholen"), {}, [this] { m_undo->redo(); });
  // The keys are set here rather than through `action`, which takes one key; these same lists are
  // what eventFilter lets through to the window.
  undo->setShortcuts(undoKeys());
  redo->setShortcuts(redoKeys());
  // Disables an action when the stack has no step for it and names the step in the tool and status
  // tips, for example "Rückgängig: Größe ändern".
  const auto follow = [this](QAction* a, const QString& prefix, bool can, const QString& step) {
    a->setEnabled(can);
    a->setToolTip(step.isEmpty() ? prefix : QStringLiteral("%1: %2").arg(prefix, step));
    a->setStatusTip(a->toolTip());
  };
  const auto followUndo = [=, this] { follow(undo, QStringLiteral("Rückgängig"), m_undo->canUndo(), m_undo->undoText()); };
  const auto followRedo = [=, this] { follow(redo, QStringLiteral("Wiederholen"), m_undo->canRedo(), m_undo->redoText()); };
  connect(m_undo, &QUndoStack::canUndoChanged, undo, followUndo);
  connect(m_undo, &QUndoStack::undoTextChanged, undo, followUndo);
  connect(m_undo, &QUndoStack::canRedoChanged, redo, followRedo);
  connect(m_undo, &QUndoStack::redoTextChanged, redo, followRedo);
  // Called once now, so both actions start in the right state before the stack sends its first
  // signal.
  followUndo();
  followRedo();
  // Window-wide keys; eventFilter keeps a focused editor from claiming them once its text is in
  // the design.
  for (QAction* a : {undo, redo}) a->setShortcutContext(Qt::WindowShortcut);
  toolBar->addSeparator();
  // The first page and the following ones carry different page objects in the same places.
  auto* shownPage = new QComboBox(this);
  shownPage->setObjectName(QStringLiteral("shownPage"));
  shownPage->addItem(QStringLiteral("erste Seite"), int(PageRule::First));
  shownPage->addItem(QStringLiteral("Folgeseiten"), int(PageRule::Following));
  // Each item's data holds a PageRule as int, converted back on each change.
  connect(shownPage, &QComboBox::currentIndexChanged, this,
          [this, shownPage] { m_canvas->setShownPage(PageRule(shownPage->currentData().toInt())); });
  toolBar->addWidget(shownPage);
  // A new object waits for the click that places it.
  m_tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (auto [name, text, type] : {std::tuple{"newText", "&Text", "text"}, std::tuple{"newLine", "Li&nie", "line"},
                                  std::tuple{"newRect", "&Rechteck", "rect"}, std::tuple{"newPicture", "&Bild", "picture"}}) {
    // Triggering does nothing itself; a tool acts through `toggled`, and its data holds the object
    // type that placeRequested hands to addObject.
    QAction* a = action(name, QString::fromUtf8(text), {}, [] {});
    a->setCheckable(true);
    a->setData(QString::fromLatin1(type));
    m_tools->addAction(a);
    // Checking, unchecking and being unchecked by another tool each call updatePlacing, so the
    // canvas places exactly while some tool is checked.
    connect(a, &QAction::toggled, this, &DesignerWindow::updatePlacing);
  }
  // Delete stands on the toolbar through `action` and is bound to the page through pageAction.
  QAction* remove = pageAction(action("deleteObjects", QStringLiteral("&Löschen"), QKeySequence::Delete, [this] { deleteSelection(); }));
  // Copy, paste and duplicate have no toolbar button: they are reached by their keys and the
  // canvas's context menu.
  QAction* copy = pageAction(new QAction(QStringLiteral("Kopieren"), this));
  QAction* paste = pageAction(new QAction(QStringLiteral("Einfügen"), this));
  QAction* duplicate = pageAction(new QAction(QStringLiteral("Duplizieren"), this));
  for (auto [a, name, key] : {std::tuple{copy, "copyObjects", QKeySequence(QKeySequence::Copy)},
                              std::tuple{paste, "pasteObjects", QKeySequence(QKeySequence::Paste)},
                              std::tuple{duplicate, "duplicateObjects", QKeySequence(Qt::CTRL | Qt::Key_D)}}) {
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
  }
  connect(copy, &QAction::triggered, this, &DesignerWindow::copySelection);
  connect(paste, &QAction::triggered, this, &DesignerWindow::paste);
  connect(duplicate, &QAction::triggered, this, &DesignerWindow::duplicateSelection);
  // ActionsContextMenu: a right click on the canvas lists copy, paste, duplicate and delete.
  m_canvas->setContextMenuPolicy(Qt::ActionsContextMenu);
  m_canvas->addActions({copy, paste, duplicate, remove});
  toolBar->addSeparator();
  // Each step scales by 1.25, so zooming in and then out returns to the zoom before.
  action("zoomIn", QStringLiteral("Ver&größern"), QKeySequence::ZoomIn, [this] { m_canvas->setZoom(m_canvas->zoom() * 1.25); });
  action("zoomOut", QStringLiteral("Ver&kleinern"), QKeySequence::ZoomOut,
         [this] { m_canvas->setZoom(m_canvas->zoom() / 1.25); });
  action("refreshPreview", QStringLiteral("&Vorschau aktualisieren"), QKeySequence(Qt::Key_F5),
         &DesignerWindow::renderPreview);
  toolBar->addSeparator();
  // reject goes through done, which asks about unsaved changes first.
  action("closeDesigner", QStringLiteral("S&chließen"), {}, &QDialog::reject);

  m_problemLabel->setObjectName(QStringLiteral("templateProblem"));
  m_problemLabel->setTextFormat(Qt::PlainText);
  m_problemLabel->setWordWrap(true);
  m_problemLabel->setStyleSheet(QStringLiteral("QLabel { background: #fff3cd; color: #6b4b00; padding: 6px; }"));
  m_problemLabel->hide();
  m_editor->setObjectName(QStringLiteral("templateEditor"));
  // A fixed-width font and no wrapping keep the JSON's indentation in line.
  m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* textPage = new QWidget(this);
  textPage->setObjectName(QStringLiteral("textPage"));
  auto* textLayout = new QVBoxLayout(textPage);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->addWidget(m_problemLabel);
  textLayout->addWidget(m_editor, 1);

  m_tabs->setObjectName(QStringLiteral("designTabs"));
  m_tabs->addTab(designTab, QStringLiteral("Entwurf"));
  m_tabs->addTab(textPage, QStringLiteral("Text"));
  // Leaving the text takes it into the page at once.
  connect(m_tabs, &QTabWidget::currentChanged, this, [this] { syncFromText(); });

  m_values->setObjectName(QStringLiteral("valueList"));
  m_values->setRootIsDecorated(false);
  m_values->setDragEnabled(true);
  // DragOnly: values leave the list for the page or the text; nothing can be dropped into it.
  m_values->setDragDropMode(QAbstractItemView::DragOnly);
  m_values->setHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Art"), QStringLiteral("Typ"), QStringLiteral("Beispielwert")});
  // A double click and the button both insert the current value through insertSelectedValue.
  connect(m_values, &QTreeWidget::itemDoubleClicked, this, &DesignerWindow::insertSelectedValue);
  auto* insert = new QPushButton(QStringLiteral("E&infügen"), this);
  insert->setObjectName(QStringLiteral("insertValue"));
  // Enter in a field of the panel takes that field's value, and nothing else.
  insert->setAutoDefault(false);
  connect(insert, &QPushButton::clicked, this, &DesignerWindow::insertSelectedValue);
  m_properties->setObjectName(QStringLiteral("propertyPanel"));
  // Panel edits of objects go to setSelectionProperty, of a band to setBandProperty; both build a
  // new document and pass it to edit.
  connect(m_properties, &PropertyPanel::edited, this,
          [this](const QString& key, const QJsonValue& v) { setSelectionProperty(key, v); });
  connect(m_properties, &PropertyPanel::bandEdited, this,
          [this](const QString& key, const QJsonValue& v) { setBandProperty(key, v); });
  // A cancelled file dialog gives an empty path and changes nothing; a chosen file is written as
  // the picture's "text", which setSelectionProperty stores as "source".
  connect(m_properties, &PropertyPanel::pictureRequested, this, [this] {
    if (const QString source = choosePicture(); !source.isEmpty()) setSelectionProperty(QStringLiteral("text"), source);
  });

  auto* valuePane = new QWidget(this);
  auto* valueLayout = new QVBoxLayout(valuePane);
  valueLayout->setContentsMargins(0, 0, 0, 0);
  valueLayout->addWidget(m_values, 1);
  valueLayout->addWidget(insert, 0, Qt::AlignRight);

  m_view->setObjectName(QStringLiteral("previewView"));
  m_message->setObjectName(QStringLiteral("previewMessage"));
  m_message->setTextFormat(Qt::PlainText);
  m_message->setWordWrap(true);
  m_message->setAlignment(Qt::AlignCenter);
  m_message->setMargin(12);
  m_previewStack->addWidget(m_view);
  m_previewStack->addWidget(m_message);

  // On a small screen (or at a large scale) the panel scrolls: its last rows stay reachable and
  // the value list keeps its share of the height.
  auto* propertyPane = new QScrollArea(this);
  propertyPane->setObjectName(QStringLiteral("propertyPane"));
  propertyPane->setFrameShape(QFrame::NoFrame);
  propertyPane->setWidgetResizable(true);
  propertyPane->setWidget(m_properties);
  // It scrolls up and down only: its fields keep their width.
  propertyPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The minimum is the panel's own width plus a vertical scroll bar, so the bar never covers the
  // fields.
  propertyPane->setMinimumWidth(m_properties->minimumSizeHint().width() +
                                propertyPane->verticalScrollBar()->sizeHint().width());
  auto* left = new QSplitter(Qt::Vertical, this);
  left->setObjectName(QStringLiteral("leftPane"));
  left->addWidget(valuePane);
  left->addWidget(propertyPane);
  left->setChildrenCollapsible(false);
  // Value list and panel share added height 2:3 and start at 360 and 540 px.
  left->setStretchFactor(0, 2);
  left->setStretchFactor(1, 3);
  left->setSizes({360, 540});
  auto* main = new QSplitter(Qt::Horizontal, this);
  main->addWidget(left);
  main->addWidget(m_tabs);
  main->addWidget(m_previewStack);
  // The left pane keeps its width as the window grows; design and preview share the added width
  // 3:2.
  main->setStretchFactor(0, 0);
  main->setStretchFactor(1, 3);
  main->setStretchFactor(2, 2);
  main->setSizes({300, 600, 380});

  m_status->setObjectName(QStringLiteral("designerStatus"));
  auto* fileLabel = new QLabel(shownPath(request.templatePath), this);
  fileLabel->setObjectName(QStringLiteral("templateFile"));
  m_status->addPermanentWidget(fileLabel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolBar);
  layout->addWidget(main, 1);
  layout->addWidget(m_status);

  // As large as the screen allows (ui::fitToScreen bounds it when the window opens).
  resize(1400, 900);

  connect(m_canvas, &DesignCanvas::selectionChanged, this, &DesignerWindow::showSelection);
  connect(m_canvas, &DesignCanvas::moveRequested, this,
          [this](const QList<ObjectRef>& refs, const QPointF& delta) { moveObjects(refs, delta); });
  connect(m_canvas, &DesignCanvas::placeRequested, this, [this](const QPointF& pos) {
    // The checked tool says what to place; without one the request is dropped.
    QAction* tool = m_tools->checkedAction();
    if (!tool) return;
    // Unchecked before addObject, which may open a file dialog and fail, so placing ends either
    // way.
    tool->setChecked(false);
    addObject(tool->data().toString(), pos);
  });
  // Escape on the canvas unchecks the tool, which ends placing through updatePlacing.
  connect(m_canvas, &DesignCanvas::placingCancelled, this, [this] {
    if (QAction* tool = m_tools->checkedAction()) tool->setChecked(false);
  });
  connect(m_canvas, &DesignCanvas::resizeRequested, this, &DesignerWindow::resizeObject);
  connect(m_canvas, &DesignCanvas::valueDropped, this, &DesignerWindow::addValueObject);

  // Loading comes before the editor's textChanged connections, so the loaded text neither starts
  // the timer nor counts as typed; the first preview is rendered directly below.
  loadTemplate();
  fillValueList();

  // The preview follows the text once the user pauses, not at every key.
  m_timer->setObjectName(QStringLiteral("previewTimer"));
  m_timer->setSingleShot(true);
  m_timer->setInterval(kPreviewDelayMs);
  connect(m_timer, &QTimer::timeout, this, &DesignerWindow::renderPreview);
  // Every text change restarts the timer, text written back by applyDocument included, so a design
  // edit also refreshes the preview after the pause.
  connect(m_editor, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
  connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
    // Only the user's typing sets m_typed; text written from the design (m_writingText) does not.
    if (!m_writingText) m_typed = true;
    setWindowModified(isModified());
    // "Gespeichert" holds until the next change.
    if (isModified()) m_status->clearMessage();
  });
  // Installed on the application so eventFilter sees ShortcutOverride for every widget; it acts
  // only for widgets of this window.
  QCoreApplication::instance()->installEventFilter(this);
  renderPreview();
}

DesignerWindow::~DesignerWindow() {
  // The view must not keep pointing at the pages while they go.
  m_view->setPages(nullptr);
  // Undo commands must not reach back into a window half gone.
  m_undo->clear();
}

// Whether the focused widget holds input that has not yet reached the design; while it does,
// eventFilter leaves the undo keys to that widget.
bool DesignerWindow::typingPending(const QWidget* w) const {
  // The template text is read in after a pause, or not at all while it does not read.
  if (w == m_editor) return m_typed || !isReadable();
  // A number typed but not yet entered still differs from the box's value.
  const auto* box = qobject_cast<const QDoubleSpinBox*>(w);
  // Focus sits in a spin box's inner line edit rather than the box, so the parent is tested too.
  if (!box && w->parentWidget()) box = qobject_cast<const QDoubleSpinBox*>(w->parentWidget());
  if (box) {
    // A box showing its special value text counts as entered. Example: value 12.5 shown as "12,50"
    // and "12,7" typed but not entered: the texts differ, so Ctrl+Z undoes the typing in the box.
    const bool special = !box->specialValueText().isEmpty() && box->text() == box->specialValueText();
    return !special && box->cleanText() != box->textFromValue(box->value());
  }
  // The panel's lines are taken when left or entered, and then shown afresh as unmodified.
  if (const auto* line = qobject_cast<const QLineEdit*>(w)) return line->isModified();
  return false;
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* e) {
  // An editor claims Ctrl+Z for its own undo; once what it holds went into the design, the key
  // is the design's: not claimed, it reaches the window's undo and redo actions.
  if (e->type() != QEvent::ShortcutOverride) return QDialog::eventFilter(watched, e);
  const auto* w = qobject_cast<QWidget*>(watched);
  // Events of other windows pass untouched.
  if (!w || w->window() != this) return false;
  const QKeySequence key(static_cast<QKeyEvent*>(e)->keyCombination());
  const bool undoRedo = undoKeys().contains(key) || redoKeys().contains(key);
  // Returning true swallows the ShortcutOverride, so the focused widget never claims the key and
  // it reaches the window's undo or redo action; any other key, or pending typing, returns false
  // and the widget handles it as usual.
  return undoRedo && !typingPending(w);
}

void DesignerWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The zoom is fitted on the first show only; later shows keep the user's zoom.
  if (m_fitted) return;
  // The page opens as wide as its pane.
  m_fitted = true;
  const QScrollArea* area = m_pageArea;
  // The page's width in widget pixels at the current zoom: the x of its right edge minus that of
  // its left edge.
  const QPointF pageCorner = m_canvas->toWidget(QPointF(m_canvas->sceneSize().width(), 0));
  const double page = pageCorner.x() - m_canvas->toWidget({0, 0}).x();
  // The room for it: the viewport less a vertical scroll bar and the page's left margin, counted
  // on both sides.
  const double available = area->viewport()->width() - area->verticalScrollBar()->sizeHint().width() -
                           2 * m_canvas->toWidget({0, 0}).x();
  // Zoom scales the page linearly. Example: 200 px at zoom 1 with 800 px available gives zoom 4;
  // non-positive sizes leave the zoom as it is.
  if (page > 0 && available > 0) m_canvas->setZoom(m_canvas->zoom() * available / page);
}

void DesignerWindow::loadTemplate() {
  QFile file(m_request.templatePath);
  // A missing file is no error: the editor stays empty and the read below reports an empty
  // template.
  if (file.exists()) {
    if (file.open(QIODevice::ReadOnly)) {
      m_editor->setPlainText(QString::fromUtf8(file.readAll()));
    } else {
      // An existing file that cannot be opened blocks syncFromText and the preview until a save
      // succeeds and clears m_loadError.
      m_loadError = QStringLiteral("Die Vorlage %1 kann nicht gelesen werden: %2")
                        .arg(m_request.templatePath, file.errorString());
    }
  }
  // The text as loaded is what isModified compares with, even when it does not read.
  m_savedText = m_editor->toPlainText();
  if (!m_loadError.isEmpty()) {
    setProblem(m_loadError);
    return;
  }
  QString problem;
  QJsonObject doc;
  if (auto t = readTemplate(m_savedText, &doc, &problem)) {
    // With the saved document known, applyDocument can bring back the file's text word for word
    // when undo returns to it.
    m_savedDocument = doc;
    // false: the editor already holds the file's text, which must not be replaced by reformatted
    // JSON.
    applyDocument(doc, false);
    setProblem({});
  } else {
    setProblem(problem);
  }
}

void DesignerWindow::setProblem(const QString& problem) {
  m_problem = problem;
  m_problemLabel->setText(problem.isEmpty() ? QString()
                                            : QStringLiteral("Die Vorlage kann nicht gelesen werden: %1").arg(problem));
  m_problemLabel->setVisible(!problem.isEmpty());
  // The page shows only what the text says; while it says nothing readable it cannot be edited.
  m_tabs->setTabEnabled(0, problem.isEmpty());
  // The text tab is brought forward, where the problem and the text it is about are shown
  // together.
  if (!problem.isEmpty()) m_tabs->setCurrentIndex(1);
}

void DesignerWindow::fillValueList() {
  const auto add = [this](const QList<DefinedValue>& values, const QString& kind) {
    for (const DefinedValue& v : values) {
      // Columns: name, kind (Variable or Feld), type name and a one-line sample; the whole sample
      // is the tool tip of column 3.
      auto* item = new QTreeWidgetItem(m_values, {v.name, kind, typeName(v.type), sampleLine(v.contents)});
      item->setData(0, kNameRole, v.name);
      item->setToolTip(3, v.contents);
    }
  };
  add(m_request.variables, QStringLiteral("Variable"));
  add(m_request.fields, QStringLiteral("Feld"));
  m_values->header()->resizeSections(QHeaderView::ResizeToContents);
  // The first value is made current, so the insert button works at once.
  if (m_values->topLevelItemCount() > 0) m_values->setCurrentItem(m_values->topLevelItem(0));
}

QString DesignerWindow::templateText() const { return m_editor->toPlainText(); }

// Texts are compared, not documents: reformatting alone counts as a change, and undoing back to
// the saved document restores the saved text, which then counts as unchanged.
bool DesignerWindow::isModified() const { return templateText() != m_savedText; }

bool DesignerWindow::save() {
  // Text typed but not yet read in becomes an undo step first, so the file saved and the design
  // agree.
  syncFromText();
  QSaveFile file(m_request.templatePath);
  const QString text = templateText();
  // QSaveFile writes to a temporary file and replaces the template only on commit, so a failed
  // write leaves the old file.
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
    ui::MsgBox(QStringLiteral("Die Vorlage %1 kann nicht gespeichert werden: %2")
                   .arg(m_request.templatePath, file.errorString()),
               ui::vbOKOnly | ui::vbCritical, windowTitle());
    return false;
  }
  m_savedText = text;
  // Text that does not read is saved anyway; the saved document is then empty, so no later
  // document matches it.
  m_savedDocument = isReadable() ? m_document : QJsonObject();
  m_undo->setClean();
  // The file now holds the editor's text, so reading it in is allowed again.
  m_loadError.clear();
  setWindowModified(false);
  m_status->showMessage(QStringLiteral("Gespeichert um %1: %2")
                            .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), shownPath(m_request.templatePath)));
  return true;
}

void DesignerWindow::insertSelectedValue() {
  const QTreeWidgetItem* item = m_values->currentItem();
  if (!item) return;
  const QString name = item->data(0, kNameRole).toString();
  // On the text tab, or while the text does not read, the reference goes into the editor at the
  // cursor; otherwise it becomes a new text object.
  if (m_tabs->currentIndex() == 1 || !isReadable()) {
    m_editor->insertPlainText(QStringLiteral("{%1}").arg(name));
    m_editor->setFocus();
    return;
  }
  const ObjectRef list = targetList();
  // addValueObject takes canvas mm and finds the list again through listAt, so the list's origin
  // is added here; with a band selected the object lands at the band's corner.
  addValueObject(name, m_canvas->origin(list) + newObjectPlace(list));
}

void DesignerWindow::syncFromText() {
  // Nothing is read while the editor is being written from the design, or after a load error.
  if (m_writingText || !m_loadError.isEmpty()) return;
  QString problem;
  QJsonObject doc;
  if (readTemplate(templateText(), &doc, &problem)) {
    setProblem({});
    // The text read cleanly, so eventFilter sees no typing pending.
    m_typed = false;
    // Content equal to the current document, such as changed whitespace only, makes no undo step.
    if (doc != m_document)
      m_undo->push(new DocumentCommand(this, m_document, doc, QStringLiteral("Text bearbeitet"), {}, true));
  } else {
    setProblem(problem);
  }
}

void DesignerWindow::applyDocument(const QJsonObject& document, bool writeText) {
  // Kept even when the parse below fails; it is what later edits start from.
  m_document = document;
  QString problem;
  auto t = Template::parse(QJsonDocument(document).toJson(QJsonDocument::Compact), &problem);
  if (!t) return setProblem(problem);  // only a text edit can get here, and it is shown
  // Relative picture paths are read from the template file's folder.
  t->folder = QFileInfo(m_request.templatePath).absolutePath();
  m_canvas->setTemplate(*t);
  showBodyNotice();
  showSelection();
  if (writeText) {
    m_writingText = true;
    // Back where the file was, its text comes back as written.
    m_editor->setPlainText(document == m_savedDocument && isReadable()
                               ? m_savedText
                               : QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented)));
    // Cleared after setPlainText, whose textChanged must not mark the text as typed.
    m_writingText = false;
  }
}

// The gate for every design change. `quietly` serves typed values: a text that does not yet make a
// valid template is shown as the panel's problem and not pushed, with no dialog per keystroke;
// other invalid edits get a message box and the panel is refilled from the unchanged document.
bool DesignerWindow::edit(const QJsonObject& document, const QString& what, const QString& mergeKey, bool quietly) {
  QString problem;
  const bool valid = Template::parse(QJsonDocument(document).toJson(QJsonDocument::Compact), &problem).has_value();
  // A valid edit also clears any problem the panel showed.
  m_properties->showProblem(valid || !quietly ? QString() : problem);
  if (!valid && quietly) return false;
  if (!valid) {
    ui::MsgBox(QStringLiteral("Diese Änderung ergibt keine gültige Vorlage: %1").arg(problem),
               ui::vbOKOnly | ui::vbExclamation, windowTitle());
    showSelection();
    return false;
  }
  // push runs the command's redo at once, which applies the document; an unchanged document adds
  // no step but still counts as done.
  if (document != m_document) m_undo->push(new DocumentCommand(this, m_document, document, what, mergeKey, false));
  return true;
}

void DesignerWindow::showBodyNotice() {
  // German numbers: decimal comma, up to 6 significant digits, so 12.5 reads "12,5".
  const QLocale german(QLocale::German);
  QStringList told;
  for (const auto& [page, where] : {std::pair{PageRule::First, QStringLiteral("der ersten Seite")},
                                    std::pair{PageRule::Following, QStringLiteral("der Folgeseiten")}}) {
    // First and following pages are checked in turn, each with its own sentence.
    const QList<ObjectRef> over = m_canvas->overBody(page);
    if (over.isEmpty()) continue;
    QStringList names;
    for (const ObjectRef& r : over.mid(0, kNamedOverBody)) {
      // The object's JSON gives its text and type; one without text is named by kind, such as
      // "eine Linie".
      const QJsonObject o = objectsOf(m_document, r.list()).at(r.index).toObject();
      const QString text = o.value(QLatin1String("text")).toString().simplified();
      const QRectF at = m_canvas->objectRect(r);
      names << QStringLiteral("%1 (X %2, Y %3 mm)")
                   .arg(text.isEmpty() ? objectKind(o.value(QLatin1String("type")).toString())
                                       : QStringLiteral("„%1“").arg(sampleLine(text)),
                        german.toString(at.x(), 'g', 6), german.toString(at.y(), 'g', 6));
    }
    if (over.size() > kNamedOverBody) names << QStringLiteral("%1 weitere").arg(over.size() - kNamedOverBody);
    const QRectF body = m_canvas->bodyArea(page);
    // Names join as "a, b und c" and a single name stands alone; verbs follow the number of
    // objects, one or more.
    told << QStringLiteral("Im Tabellenbereich %1 (%2 bis %3 mm) %4 %5: %6 über den Zeilen der Tabelle.")
                .arg(where, german.toString(body.top(), 'g', 6), german.toString(body.bottom(), 'g', 6),
                     over.size() == 1 ? QStringLiteral("liegt") : QStringLiteral("liegen"),
                     names.size() == 1 ? names[0] : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                                                        QStringLiteral(" und ") + names.last(),
                     over.size() == 1 ? QStringLiteral("es druckt") : QStringLiteral("sie drucken"));
  }
  // The closing hint is added once, when any sentence was made.
  if (!told.isEmpty())
    told << QStringLiteral("Was neben den Zeilen stehen soll, gehört über oder unter den grünen Bereich oder in ein "
                           "Band der Tabelle unter der Seite.");
  m_bodyNotice->setText(told.join(QLatin1Char(' ')));
  m_bodyNotice->setVisible(!told.isEmpty());
}

void DesignerWindow::showSelection() {
  // A selected band comes first: the panel shows that row layout's own keys.
  if (const auto band = m_canvas->selectedBand()) return m_properties->showBand(rowOf(m_document, *band));
  QList<PropertyPanel::Selected> shown;
  for (const ObjectRef& r : m_canvas->selection())
    shown.append({objectsOf(m_document, r.list()).at(r.index).toObject(), m_canvas->object(r), r.section == Section::Page});
  m_properties->show(shown);
}

bool DesignerWindow::moveSelection(const QPointF& delta) { return moveObjects(m_canvas->selection(), delta); }

// All refs are shifted in one copy of the document and pushed by one edit, so a move of several
// objects is one undo step.
bool DesignerWindow::moveObjects(const QList<ObjectRef>& refs, const QPointF& delta, const QString& what) {
  QJsonObject doc = m_document;
  for (const ObjectRef& r : refs) {
    QJsonArray list = objectsOf(doc, r.list());
    list.replace(r.index, shifted(list.at(r.index).toObject(), delta));
    doc = withObjects(doc, r.list(), list);
  }
  return edit(doc, what);
}

bool DesignerWindow::resizeObject(const ObjectRef& ref, const QSizeF& delta) {
  const DrawObject* drawn = m_canvas->object(ref);
  // An object the canvas no longer draws is not resized.
  if (!drawn) return false;
  QJsonArray list = objectsOf(m_document, ref.list());
  QJsonObject o = list.at(ref.index).toObject();
  if (drawn->type == DrawObject::Type::Line) {
    // A line's end point moves by the delta while its start stays.
    o.insert(QStringLiteral("x2"), mm(drawn->end.x() + delta.width()));
    o.insert(QStringLiteral("y2"), mm(drawn->end.y() + delta.height()));
  } else {
    // A text that grew with its lines gets the height it is shown with.
    const double height = m_canvas->objectRect(ref).height();
    // Width and height never fall below 1 mm: width 40 with delta -45 gives 1. Height is written
    // only when the drag changed it, so a sideways drag leaves a text's height unset.
    o.insert(QStringLiteral("width"), mm(qMax(1.0, drawn->box.width() + delta.width())));
    if (delta.height() != 0) o.insert(QStringLiteral("height"), mm(qMax(1.0, height + delta.height())));
  }
  list.replace(ref.index, o);
  return edit(withObjects(m_document, ref.list(), list), QStringLiteral("Größe ändern"));
}

bool DesignerWindow::setSelectionProperty(const QString& key, const QJsonValue& value) {
  const QList<ObjectRef> sel = m_canvas->selection();
  if (sel.isEmpty()) return false;
  const bool x = key == QLatin1String("x");
  if (x || key == QLatin1String("y")) {
    // Several objects keep their places to each other: the leftmost (topmost) one goes there.
    double least = 1e12;
    for (const ObjectRef& r : sel) least = qMin(least, x ? m_canvas->object(r)->box.x() : m_canvas->object(r)->box.y());
    // Example: objects at x 10 and 25 with value 30 give d = 20, so they go to 30 and 45.
    const double d = value.toDouble() - least;
    return moveObjects(sel, x ? QPointF(d, 0) : QPointF(0, d), propertyName(key));
  }
  QJsonObject doc = m_document;
  bool pictures = true;
  for (const ObjectRef& r : sel) {
    const DrawObject* drawn = m_canvas->object(r);
    // In a mixed selection only the objects the key applies to change.
    if (!appliesTo(key, drawn->type, r.section == Section::Page)) continue;
    QJsonArray list = objectsOf(doc, r.list());
    QJsonObject o = list.at(r.index).toObject();
    const bool line = drawn->type == DrawObject::Type::Line;
    pictures = pictures && drawn->type == DrawObject::Type::Picture;
    if (key.startsWith(QLatin1String("font."))) {
      QJsonObject font = o.value(QLatin1String("font")).toObject();
      // "font.size" becomes "size" inside the nested font object; the font's other keys stay.
      font.insert(key.mid(5), value);
      o.insert(QStringLiteral("font"), font);
    } else if (line && (key == QLatin1String("width") || key == QLatin1String("height"))) {
      // A line has no size of its own: width sets x2 to x plus the value, height y2. Example: a
      // line at x 10 given width 30 gets x2 40.
      const bool across = key == QLatin1String("width");
      o.insert(across ? QStringLiteral("x2") : QStringLiteral("y2"),
               mm((across ? drawn->box.x() : drawn->box.y()) + value.toDouble()));
    } else if (key == QLatin1String("text") && drawn->type == DrawObject::Type::Picture) {
      o.insert(QStringLiteral("source"), value);
    } else if (key == QLatin1String("when") && value.toString().trimmed().isEmpty()) {
      // An emptied condition removes the key rather than writing an empty one.
      o.remove(key);
    } else {
      // Numbers are rounded to hundredths, other values go in as given.
      o.insert(key, value.isDouble() ? QJsonValue(mm(value.toDouble())) : value);
    }
    list.replace(r.index, o);
    doc = withObjects(doc, r.list(), list);
  }
  // The property key is the merge key, so repeated edits of one property in a row are one undo
  // step; only text and condition, which arrive while typing, are checked quietly.
  const bool typed = key == QLatin1String("text") || key == QLatin1String("when");
  // The undo entry reads "Bilddatei" when every object the text went to is a picture.
  return edit(doc, propertyName(key == QLatin1String("text") && pictures ? QStringLiteral("source") : key), key, typed);
}

bool DesignerWindow::setBandProperty(const QString& key, const QJsonValue& value) {
  const auto band = m_canvas->selectedBand();
  if (!band) return false;
  QJsonObject row = rowOf(m_document, *band);
  // An emptied text field removes the key; numbers are rounded to hundredths.
  if (value.isString() && value.toString().trimmed().isEmpty()) row.remove(key);
  else row.insert(key, value.isDouble() ? QJsonValue(mm(value.toDouble())) : value);
  const QString name = QStringLiteral("band.") + key;
  // The "band." prefix keeps band merge keys and undo names apart from object keys, so "band.when"
  // never merges with "when".
  return edit(withRow(m_document, *band, row), propertyName(name), name, value.isString());
}

QJsonObject DesignerWindow::onShownPage(QJsonObject object, const ObjectRef& list) const {
  // A new page object gets the rule of the page shown, "first" or "following", so it appears on
  // the sheet it was placed on; objects of rows and labels come back unchanged.
  if (list.section == Section::Page)
    object.insert(QStringLiteral("pages"), m_canvas->shownPage() == PageRule::First ? QStringLiteral("first")
                                                                                     : QStringLiteral("following"));
  return object;
}

QPointF DesignerWindow::newObjectPlace(const ObjectRef& list) const {
  // A new page object starts in the part of the page the user sees, one in a row or label at its corner.
  return list.section == Section::Page ? m_canvas->visibleSpot() : QPointF();
}

ObjectRef DesignerWindow::targetList() const {
  // A selected band first, then the first selected object's list; with nothing selected, the
  // default ObjectRef, the page's own list.
  if (const auto band = m_canvas->selectedBand()) return *band;
  const QList<ObjectRef> sel = m_canvas->selection();
  return sel.isEmpty() ? ObjectRef{} : sel[0].list();
}

bool DesignerWindow::addObject(const QString& type) {
  const ObjectRef list = targetList();
  return insertObject(type, list, newObjectPlace(list));
}

bool DesignerWindow::addObject(const QString& type, const QPointF& pos) {
  // The list is the one under the point, the page elsewhere; the position is made relative to its
  // origin and snapped to the grid.
  const ObjectRef list = m_canvas->listAt(pos);
  return insertObject(type, list, onGrid(pos - m_canvas->origin(list)));
}

bool DesignerWindow::insertObject(const QString& type, const ObjectRef& list, const QPointF& at) {
  if (!isReadable()) return false;
  QJsonObject o{{QStringLiteral("type"), type}, {QStringLiteral("x"), at.x()}, {QStringLiteral("y"), at.y()}};
  if (type == QLatin1String("text")) {
    o.insert(QStringLiteral("width"), 40);
    o.insert(QStringLiteral("text"), QStringLiteral("Text"));
  } else if (type == QLatin1String("line")) {
    o.insert(QStringLiteral("x2"), at.x() + 40);
    o.insert(QStringLiteral("y2"), at.y());
  } else if (type == QLatin1String("picture")) {
    const QString source = choosePicture();
    // A cancelled file dialog adds nothing and returns false.
    if (source.isEmpty()) return false;
    // Height 0: as high as the picture's shape asks at this width.
    o.insert(QStringLiteral("width"), 40);
    o.insert(QStringLiteral("source"), source);
  } else {
    o.insert(QStringLiteral("width"), 40);
    o.insert(QStringLiteral("height"), 20);
  }
  return appendObjects({{list, onShownPage(o, list)}}, QStringLiteral("Neues Objekt"));
}

bool DesignerWindow::appendObjects(const Placed& objects, const QString& what) {
  if (!isReadable() || objects.isEmpty()) return false;
  QJsonObject doc = m_document;
  QList<ObjectRef> added;
  for (const auto& [list, o] : objects) {
    QJsonArray target = objectsOf(doc, list);
    // The new object's index is the list's size before appending; several objects for one list get
    // successive indexes because `doc` carries the earlier appends.
    added.append({list.section, list.row, int(target.size())});
    target.append(o);
    doc = withObjects(doc, list, target);
  }
  // The selection is set only after edit applied the new template, so the new refs already exist
  // on the canvas.
  if (!edit(doc, what)) return false;
  m_canvas->setSelection(added);
  return true;
}

QString DesignerWindow::choosePicture() const {
  const QString folder = QFileInfo(m_request.templatePath).absolutePath();
  ui::FileDialogRequest request;
  request.title = QStringLiteral("Bild wählen");
  request.filter = QStringLiteral("Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.PNG *.JPG *.JPEG *.BMP *.GIF)");
  request.initDir = folder;
  const QString chosen = ui::dialogs().fileDialog(request);
  if (chosen.isEmpty()) return {};
  // A picture beside the template goes with it when the forms folder moves.
  const QString relative = QDir(folder).relativeFilePath(chosen);
  // Inside the template's folder the path is kept relative ("img/logo.png"); one starting with
  // ".." or absolute, such as on another drive, is stored absolute. Braces are then doubled:
  // "logo{1}.png" becomes "logo{{1}}.png".
  QString stored = relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative)
                       ? QFileInfo(chosen).absoluteFilePath()
                       : relative;
  // Braces in a file name would read as a value's name.
  return stored.replace(QLatin1Char('{'), QStringLiteral("{{")).replace(QLatin1Char('}'), QStringLiteral("}}"));
}

// Called on every tool toggle; the canvas places while any tool is checked.
void DesignerWindow::updatePlacing() { m_canvas->setPlacing(m_tools->checkedAction() != nullptr); }

void DesignerWindow::copySelection() {
  QJsonArray objects;
  for (const ObjectRef& r : m_canvas->selection()) objects.append(objectsOf(m_document, r.list()).at(r.index));
  if (objects.isEmpty()) return;
  auto* data = new QMimeData;
  // Compact JSON in the objects format for paste, indented JSON as plain text for other programs.
  data->setData(kObjectsMime, QJsonDocument(objects).toJson(QJsonDocument::Compact));
  data->setText(QString::fromUtf8(QJsonDocument(objects).toJson(QJsonDocument::Indented)));
  QGuiApplication::clipboard()->setMimeData(data);
  // A new copy resets the count, so its first paste lands 5 mm off.
  m_pastes = 0;
}

bool DesignerWindow::paste() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // Only objects copied in the objects format are pasted; other clipboard content is ignored.
  if (!data || !data->hasFormat(kObjectsMime)) return false;
  Placed copies;
  // All copies go to the current target list, whatever list they came from; a payload that is no
  // JSON array gives no copies and appendObjects refuses.
  for (const QJsonValue& o : QJsonDocument::fromJson(data->data(kObjectsMime)).array())
    copies.append({targetList(), o.toObject()});
  // Successive pastes land 5, 10, 15 mm off the originals.
  if (!insertCopies(copies, kPasteOffset * (m_pastes + 1), QStringLiteral("Einfügen"))) return false;
  // Counted only when the paste went in.
  ++m_pastes;
  return true;
}

bool DesignerWindow::duplicateSelection() {
  Placed copies;
  for (const ObjectRef& r : m_canvas->selection())
    copies.append({r.list(), objectsOf(m_document, r.list()).at(r.index).toObject()});
  return insertCopies(copies, kPasteOffset, QStringLiteral("Duplizieren"));
}

bool DesignerWindow::insertCopies(Placed copies, double offset, const QString& what) {
  for (auto& [list, o] : copies) {
    o = shifted(o, QPointF(offset, offset));
    // A copy is seen where it lands: on the page shown, and in a band without page rules.
    const QString pages = o.value(QLatin1String("pages")).toString();
    // "pages" means something only on the page: a copy into a row or label loses it, a page copy
    // marked first or following takes the page shown, and any other value stays.
    if (list.section != Section::Page) o.remove(QStringLiteral("pages"));
    else if (pages == QLatin1String("first") || pages == QLatin1String("following")) o = onShownPage(o, list);
  }
  return appendObjects(copies, what);
}

bool DesignerWindow::addValueObject(const QString& name, const QPointF& pos) {
  const ObjectRef list = m_canvas->listAt(pos);
  const QPointF at = onGrid(pos - m_canvas->origin(list));
  // A value becomes a text 30 mm wide whose text is the reference "{name}".
  const QJsonObject o{{QStringLiteral("type"), QStringLiteral("text")},
                      {QStringLiteral("x"), at.x()},
                      {QStringLiteral("y"), at.y()},
                      {QStringLiteral("width"), 30},
                      {QStringLiteral("text"), QStringLiteral("{%1}").arg(name)}};
  return appendObjects({{list, onShownPage(o, list)}}, QStringLiteral("%1 eingefügt").arg(name));
}

bool DesignerWindow::deleteSelection() {
  QList<ObjectRef> sel = m_canvas->selection();
  if (sel.isEmpty()) return false;
  // From the back, so the indexes still to go stay right.
  std::sort(sel.begin(), sel.end(), [](const ObjectRef& a, const ObjectRef& b) { return a.index > b.index; });
  QJsonObject doc = m_document;
  for (const ObjectRef& r : sel) {
    QJsonArray list = objectsOf(doc, r.list());
    list.removeAt(r.index);
    doc = withObjects(doc, r.list(), list);
  }
  // Cleared before the edit applies the new template, so no index that removal shifted selects
  // another object.
  m_canvas->setSelection({});
  return edit(doc, QStringLiteral("Löschen"));
}

void DesignerWindow::renderPreview() {
  // F5 also comes here, so a timed render still pending is dropped.
  m_timer->stop();
  // Typed text is read in first, so preview and design show the same template.
  syncFromText();
  if (!m_loadError.isEmpty()) {
    showPreviewMessage(m_loadError);
    return;
  }
  QString error;
  std::unique_ptr<PageSource> pages;
  if (m_request.render) {
    // A template in the middle of an edit is often broken; that must never end the designer.
    const auto failed = vb::ignoreErrors([&] { pages = m_request.render(templateText().toUtf8(), &error); });
    // A raised error's description becomes the message.
    if (failed) error = failed->description();
  }
  // With no render function, or no pages made, a message stands in the preview's place, naming the
  // error if one was given.
  if (!pages) {
    showPreviewMessage(error.isEmpty() ? QStringLiteral("Für diese Vorlage gibt es keine Vorschau.")
                                       : QStringLiteral("Die Vorschau kann nicht gezeigt werden:\n%1").arg(error));
    return;
  }
  // The view lets go of the old pages before they are freed.
  m_view->setPages(pages.get());
  // The assignment frees the old pages only after the view was switched to the new ones.
  m_pages = std::move(pages);
  m_previewStack->setCurrentWidget(m_view);
}

void DesignerWindow::showPreviewMessage(const QString& message) {
  // The view lets go before the pages are freed.
  m_view->setPages(nullptr);
  m_pages.reset();
  m_message->setText(message);
  m_previewStack->setCurrentWidget(m_message);
}

void DesignerWindow::done(int result) {
  if (isModified()) {
    const int answer = ui::MsgBox(QStringLiteral("Sollen die Änderungen an der Vorlage gespeichert werden?"),
                                  ui::vbYesNoCancel | ui::vbQuestion, windowTitle());
    // Cancel keeps the window open, Yes with a failed save too; No closes without saving.
    if (answer == ui::vbCancel) return;
    if (answer == ui::vbYes && !save()) return;
  }
  // A pending preview is stopped so it cannot render into a closing window.
  m_timer->stop();
  QDialog::done(result);
}

}  // namespace report
