/*
 * Exercises DesignerWindow under a scripted dialog layer, so message boxes and shown windows are
 * recorded and answered without a user. Each test builds a DesignRequest whose render callback
 * records every text it gets. The callback returns one coloured page per line, or fails with
 * renderError when that is set. Helpers reach the window's children only by object name (editor,
 * value list, preview stack, page label, actions), so those names are part of the contract these
 * tests fix. The tests cover the value list, the first preview, inserting names, saving, the
 * delayed re-render, render errors, the close prompt and opening through QtReportWindows.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <stdexcept>

#include "platform/report/DesignerWindow.h"
#include "platform/report/IReportControl.h"
#include "platform/report/PageView.h"
#include "platform/report/QtReportWindows.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/platform/report/WindowTestPages.h"
#include "tests/support/TempDir.h"

using report::DesignerWindow;
using report::DesignRequest;

namespace {

// Returns "<missing>" when the file cannot be opened, so a check can tell a file that was never
// written from one that was saved empty.
QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Members are built in declaration order, so dir exists before path calls dir.write; moving path
// above dir would use an unconstructed TempDir.
struct DesignerWindowTest : ::testing::Test {
  ui::ScopedScriptedDialogs dialogs;
  testsupport::TempDir dir;
  // Two lines, each ending in a newline: the render callback counts 2 newlines + 1 = 3 pages, the
  // "von 3" the tests expect.
  QString path = dir.write("Rechnung.lst", "{\"page\": 1}\nzweite Zeile\n");
  QList<QString> rendered;  // every text the preview was rendered from
  // While empty, every render succeeds; a test sets it before triggering a refresh to make that
  // render fail with this text.
  QString renderError;      // set: the next renders fail with it

  // Reads path when called, not when the fixture is built, so a test that points path elsewhere
  // before building the window gets the new file.
  DesignRequest request() {
    DesignRequest r;
    r.title = "Rechnungsentwurf";
    r.projectType = report::kProjectList;
    r.templatePath = path;
    // Two variables followed by two fields; the value list is expected to show them in exactly
    // this order, variables first.
    r.variables = {{"Empfänger.Name1", "Muster GmbH", report::kTypeText},
                   {"Bankeinzug", "0", report::kTypeBoolean}};
    r.fields = {{"Menge", "3,5", report::kTypeNumeric}, {"Bezeichnung", "{\\rtf1 fett}", report::kTypeRichText}};
    // One page per line, so a re-render shows in the page count.
    r.render = [this](const QByteArray& text, QString* error) -> std::unique_ptr<report::PageSource> {
      rendered.append(QString::fromUtf8(text));
      if (!renderError.isEmpty()) {
        *error = renderError;
        return nullptr;
      }
      // For example, "dritte\nvierte" appended after the saved text gives 3 newlines, so 4 pages.
      return std::make_unique<windowtest::ColouredPages>(int(text.count('\n')) + 1);
    };
    return r;
  }

  static QPlainTextEdit* editor(const QWidget& w) { return w.findChild<QPlainTextEdit*>("templateEditor"); }
  // Types `text` over the whole template, as a user would.
  static void retype(const QWidget& w, const QString& text) {
    editor(w)->selectAll();
    editor(w)->insertPlainText(text);
  }
  static QString pageLabel(const QWidget& w) { return w.findChild<QLabel*>("pageLabel")->text(); }
  // The message label sits in a QStackedWidget together with the page view; the message counts as
  // shown only while the label is the stack's current widget.
  static bool showsMessage(const QWidget& w) {
    const auto* stack = w.findChild<QLabel*>("previewMessage")->parentWidget();
    return static_cast<const QStackedWidget*>(stack)->currentWidget() == w.findChild<QLabel*>("previewMessage");
  }
  static QString message(const QWidget& w) { return w.findChild<QLabel*>("previewMessage")->text(); }
  // Triggering the action runs the same handler as choosing it from a menu or toolbar.
  static void trigger(const QWidget& w, const char* name) { w.findChild<QAction*>(name)->trigger(); }

  // Selects the list row of `name` and presses "Einfügen".
  static void insert(const QWidget& w, const QString& name) {
    auto* list = w.findChild<QTreeWidget*>("valueList");
    const auto items = list->findItems(name, Qt::MatchExactly, 0);
    // An ASSERT inside a void helper returns only from the helper; the calling test goes on, and
    // its later text checks then fail.
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list->setCurrentItem(items[0]);
    w.findChild<QPushButton*>("insertValue")->click();
  }
};

}  // namespace

// The "[*]" in the title is Qt's marker for the modified state; windowTitle() returns it as set,
// with the marker still in place.
TEST_F(DesignerWindowTest, ShowsTheTemplateAndEveryDefinedValue) {
  DesignerWindow w(request());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Rechnung.lst[*] – Rechnungsentwurf"));
  EXPECT_EQ(w.templateText(), QStringLiteral("{\"page\": 1}\nzweite Zeile\n"));
  EXPECT_FALSE(w.isModified());
  auto* list = w.findChild<QTreeWidget*>("valueList");
  // Columns: 0 name, 1 kind (variable or field), 2 type name, 3 current value.
  ASSERT_EQ(list->topLevelItemCount(), 4);
  const QTreeWidgetItem* name = list->topLevelItem(0);
  EXPECT_EQ(name->text(0), QStringLiteral("Empfänger.Name1"));
  EXPECT_EQ(name->text(1), QStringLiteral("Variable"));
  EXPECT_EQ(name->text(2), QStringLiteral("Text"));
  EXPECT_EQ(name->text(3), QStringLiteral("Muster GmbH"));
  EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("Ja/Nein"));
  EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("Feld"));
  EXPECT_EQ(list->topLevelItem(2)->text(2), QStringLiteral("Zahl"));
  EXPECT_EQ(list->topLevelItem(3)->text(2), QStringLiteral("RTF-Text"));
}

// Building the window renders once, straight from the file's bytes, before any edit.
TEST_F(DesignerWindowTest, OpeningRendersThePreviewFromTheFile) {
  DesignerWindow w(request());
  ASSERT_EQ(rendered.size(), 1);
  EXPECT_EQ(rendered[0], readFile(path));
  EXPECT_FALSE(showsMessage(w));
  EXPECT_EQ(pageLabel(w), QStringLiteral("Seite 1 von 3"));
}

TEST_F(DesignerWindowTest, InsertPutsTheNameInBracesAtTheCursor) {
  DesignerWindow w(request());
  QTextCursor c = editor(w)->textCursor();
  // "{\"page\": 1}\n" is 12 characters long, so the cursor lands at the start of the second line.
  c.setPosition(int(QStringLiteral("{\"page\": 1}\n").size()));
  editor(w)->setTextCursor(c);
  insert(w, "Empfänger.Name1");
  EXPECT_EQ(w.templateText(), QStringLiteral("{\"page\": 1}\n{Empfänger.Name1}zweite Zeile\n"));
  EXPECT_TRUE(w.isModified());
  // The first insert leaves the cursor after "}", so the second name follows it directly.
  insert(w, "Menge");
  EXPECT_EQ(w.templateText(), QStringLiteral("{\"page\": 1}\n{Empfänger.Name1}{Menge}zweite Zeile\n"));
}

TEST_F(DesignerWindowTest, SaveWritesTheEditedText) {
  DesignerWindow w(request());
  editor(w)->moveCursor(QTextCursor::End);
  insert(w, "Bankeinzug");
  trigger(w, "saveTemplate");
  // Saving writes the editor's text as it stands; no newline is added after the inserted name.
  EXPECT_EQ(readFile(path), QStringLiteral("{\"page\": 1}\nzweite Zeile\n{Bankeinzug}"));
  EXPECT_FALSE(w.isModified());
  EXPECT_TRUE(dialogs->messageBoxes().isEmpty());
}

// Edits only start the single-shot preview timer; the test never lets it fire and instead triggers
// the refresh, which renders at once and stops the timer.
TEST_F(DesignerWindowTest, AnEditRendersThePreviewAgainAfterAPause) {
  DesignerWindow w(request());
  auto* timer = w.findChild<QTimer*>("previewTimer");
  EXPECT_FALSE(timer->isActive());
  editor(w)->moveCursor(QTextCursor::End);
  editor(w)->insertPlainText("dritte\nvierte");
  // Not at every key: the render waits for the pause.
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(rendered.size(), 1);
  trigger(w, "refreshPreview");
  ASSERT_EQ(rendered.size(), 2);
  EXPECT_EQ(rendered[1], QStringLiteral("{\"page\": 1}\nzweite Zeile\ndritte\nvierte"));
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(pageLabel(w), QStringLiteral("Seite 1 von 4"));
}

// A failing render shows its message and leaves the page view with 0 pages; the next successful
// render switches the stack back to the pages.
TEST_F(DesignerWindowTest, ARenderErrorIsShownInThePreview) {
  DesignerWindow w(request());
  renderError = "Zeile 2: unerwartetes Zeichen";
  trigger(w, "refreshPreview");
  EXPECT_TRUE(showsMessage(w));
  EXPECT_TRUE(message(w).contains("Zeile 2: unerwartetes Zeichen"));
  EXPECT_EQ(w.findChild<report::PageView*>("previewView")->pageCount(), 0);
  // Once the text renders again, the pages come back.
  renderError.clear();
  trigger(w, "refreshPreview");
  EXPECT_FALSE(showsMessage(w));
  EXPECT_EQ(pageLabel(w), QStringLiteral("Seite 1 von 3"));
}

// The exception escapes the render callback while the window is being built; the window still
// finishes constructing and shows the exception text as its message.
TEST_F(DesignerWindowTest, ARenderThatThrowsIsShownAndDoesNotEndTheDesigner) {
  DesignRequest r = request();
  r.render = [](const QByteArray&, QString*) -> std::unique_ptr<report::PageSource> {
    throw std::runtime_error("kaputt");
  };
  DesignerWindow w(r);
  EXPECT_TRUE(showsMessage(w));
  EXPECT_TRUE(message(w).contains("kaputt"));
}

TEST_F(DesignerWindowTest, ANewTemplateStartsEmpty) {
  // A path in dir with nothing written to it: the editor starts empty and the first render gets an
  // empty text.
  path = dir.file("Neu.lst");
  DesignerWindow w(request());
  EXPECT_TRUE(w.templateText().isEmpty());
  ASSERT_EQ(rendered.size(), 1);
  EXPECT_TRUE(rendered[0].isEmpty());
  retype(w, "neu");
  ASSERT_TRUE(w.save());
  EXPECT_EQ(readFile(path), QStringLiteral("neu"));
}

TEST_F(DesignerWindowTest, ASaveThatFailsTellsTheUserAndKeepsTheChanges) {
  // The folder "fehlt" is never created, so writing the template fails.
  path = dir.file("fehlt/Rechnung.lst");
  DesignerWindow w(request());
  retype(w, "geändert");
  EXPECT_FALSE(w.save());
  EXPECT_TRUE(w.isModified());
  ASSERT_EQ(dialogs->messageBoxes().size(), 1);
  EXPECT_TRUE(dialogs->messageBoxes()[0].text.contains(path));
  // The mask keeps the icon part of the message-box style, which must be the critical icon.
  EXPECT_EQ(dialogs->messageBoxes()[0].style & 0x70, ui::vbCritical);
  EXPECT_EQ(readFile(path), QStringLiteral("<missing>"));
}

// With unsaved changes, reject() asks Yes/No/Cancel: Cancel keeps the dialog open (finished is not
// emitted), and No closes it without writing.
TEST_F(DesignerWindowTest, ClosingWithChangesAsksAndCancelKeepsTheWindowOpen) {
  DesignerWindow w(request());
  int finished = 0;
  QObject::connect(&w, &QDialog::finished, [&] { ++finished; });
  retype(w, "geändert");
  dialogs->answerMsgBox(ui::vbCancel);
  w.reject();
  EXPECT_EQ(finished, 0);
  ASSERT_EQ(dialogs->messageBoxes().size(), 1);
  // The mask keeps the button part of the style.
  EXPECT_EQ(dialogs->messageBoxes()[0].style & 0x0F, ui::vbYesNoCancel);
  dialogs->answerMsgBox(ui::vbNo);
  w.reject();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(readFile(path), QStringLiteral("{\"page\": 1}\nzweite Zeile\n"));
}

// Yes saves before closing; pendingAnswers() at 0 shows the queued answer was used up by that one
// question.
TEST_F(DesignerWindowTest, ClosingWithChangesAndYesSaves) {
  DesignerWindow w(request());
  retype(w, "geändert");
  dialogs->answerMsgBox(ui::vbYes);
  trigger(w, "closeDesigner");
  EXPECT_EQ(readFile(path), QStringLiteral("geändert"));
  EXPECT_EQ(dialogs->pendingAnswers(), 0);
}

// An unmodified window closes without a message box and leaves the file as it was.
TEST_F(DesignerWindowTest, ClosingWithoutChangesDoesNotAsk) {
  DesignerWindow w(request());
  trigger(w, "closeDesigner");
  EXPECT_TRUE(dialogs->messageBoxes().isEmpty());
  EXPECT_EQ(readFile(path), QStringLiteral("{\"page\": 1}\nzweite Zeile\n"));
}

TEST_F(DesignerWindowTest, OpenedThroughTheWindowsAndDrivenByAScript) {
  // Runs when QtReportWindows shows the dialog: it edits, refreshes, saves and closes, then
  // returns the dialog's result as the answer.
  dialogs->answerWindow([&](QDialog& d) {
    auto& designer = dynamic_cast<DesignerWindow&>(d);
    editor(d)->moveCursor(QTextCursor::Start);
    insert(d, "Bezeichnung");
    trigger(d, "refreshPreview");
    EXPECT_TRUE(designer.save());
    trigger(d, "closeDesigner");
    return d.result();
  });
  report::QtReportWindows windows;
  windows.design(request(), nullptr);
  EXPECT_EQ(readFile(path), QStringLiteral("{Bezeichnung}{\"page\": 1}\nzweite Zeile\n"));
  // Two renders: one when the window opens and one from the refresh; the refresh rendered the text
  // that was then saved.
  ASSERT_EQ(rendered.size(), 2);
  EXPECT_EQ(rendered[1], readFile(path));
  ASSERT_EQ(dialogs->shown().size(), 1);
  EXPECT_EQ(dialogs->shown()[0].kind, QStringLiteral("designer"));
  // The title is recorded as set, "[*]" marker included.
  EXPECT_EQ(dialogs->shown()[0].title, QStringLiteral("Rechnung.lst[*] – Rechnungsentwurf"));
  EXPECT_EQ(dialogs->unexpectedCount(), 0);
}
