// The designer on an X display with a window manager, driven by keys as a user drives it: each
// test runs itself again under Xvfb (tests/support/Xvfb.h).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>

#include "platform/report/DesignerWindow.h"
#include "platform/report/IReportControl.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/Xvfb.h"

using namespace report;

namespace {

class DesignerDesktopTest : public ::testing::Test {
 protected:
  // The shipped invoice in a window of its own, shown and active.
  DesignerWindow& oeffnen() {
    const QString path = dir.file("Rechnung.lst");
    QFile::copy(QStringLiteral(SKRIVANT_SOURCE_DIR "/templates/Rechnung.lst"), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    DesignRequest r;
    r.title = "Rechnungsentwurf";
    r.templatePath = path;
    window = std::make_unique<DesignerWindow>(r);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return *window;
  }
  double breite(int index) const {
    return window->document()[QStringLiteral("objects")].toArray()[index][QStringLiteral("width")].toDouble();
  }
  // A key as the user presses it: to whatever has the focus.
  void taste(int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) const {
    QWidget* fokus = QApplication::focusWidget();
    QTest::keyClick(fokus ? fokus : window.get(), Qt::Key(key), mods);
  }

  ui::ScopedScriptedDialogs dialogs;
  testsupport::TempDir dir;
  std::unique_ptr<DesignerWindow> window;
};

TEST_F(DesignerDesktopTest, UndoAndRedoKeysReachTheDesignFromAFieldWhoseEditWentIn) {
  SKRIVANT_UNDER_XVFB({});
  DesignerWindow& w = oeffnen();
  w.canvas()->setSelection({{Section::Page, -1, 0}});
  const double vorher = breite(0);
  auto* feld = w.findChild<QDoubleSpinBox*>("propWidth");
  feld->setFocus();
  ASSERT_TRUE(testsupport::waitUntil([&] { return feld->hasFocus(); }, 5000));
  feld->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "50");
  taste(Qt::Key_Return, Qt::NoModifier);
  ASSERT_EQ(breite(0), 50);

  taste(Qt::Key_Z);
  EXPECT_EQ(breite(0), vorher) << "Ctrl+Z in the field";
  taste(Qt::Key_Y);
  EXPECT_EQ(breite(0), 50) << "Ctrl+Y";
  taste(Qt::Key_Z);
  taste(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(breite(0), 50) << "Ctrl+Shift+Z";
  // Typing not entered yet is the field's own to take back.
  feld->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "7");
  taste(Qt::Key_Z);
  EXPECT_EQ(breite(0), 50);
  EXPECT_EQ(w.undoStack()->index(), w.undoStack()->count());
  // In the template's text too, where the change came in as text.
  w.findChild<QTabWidget*>("designTabs")->setCurrentIndex(1);
  auto* text = w.findChild<QPlainTextEdit*>("templateEditor");
  text->setFocus();
  ASSERT_TRUE(testsupport::waitUntil([&] { return text->hasFocus(); }, 5000));
  taste(Qt::Key_Z);
  EXPECT_EQ(breite(0), vorher) << "Ctrl+Z in the text";
}

TEST_F(DesignerDesktopTest, TheToolsStayPutWhileTheUndoStepChanges) {
  SKRIVANT_UNDER_XVFB({});
  DesignerWindow& w = oeffnen();
  auto* leiste = w.findChild<QToolBar*>();
  QList<QRect> vorher;
  for (QAction* a : leiste->actions()) vorher << leiste->widgetForAction(a)->geometry();
  ASSERT_TRUE(w.addObject("text", {30, 40}));
  w.canvas()->setSelection({{Section::Page, -1, 0}});
  ASSERT_TRUE(w.resizeObject({Section::Page, -1, 0}, {5, 0}));
  QCoreApplication::processEvents();
  QList<QRect> nachher;
  for (QAction* a : leiste->actions()) nachher << leiste->widgetForAction(a)->geometry();
  EXPECT_EQ(nachher, vorher);
  EXPECT_EQ(w.findChild<QAction*>("undo")->toolTip(), QStringLiteral("Rückgängig: Größe ändern"));
}

TEST_F(DesignerDesktopTest, TheTitleNamesTheFileMarksChangesAndSavingSaysSo) {
  SKRIVANT_UNDER_XVFB({});
  DesignerWindow& w = oeffnen();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Rechnung.lst[*] – Rechnungsentwurf"));
  EXPECT_FALSE(w.isWindowModified());
  ASSERT_TRUE(w.addObject("text", {30, 40}));
  EXPECT_TRUE(w.isWindowModified());
  taste(Qt::Key_S);
  EXPECT_FALSE(w.isWindowModified());
  EXPECT_TRUE(w.findChild<QStatusBar*>()->currentMessage().startsWith(QStringLiteral("Gespeichert um ")));
}

TEST_F(DesignerDesktopTest, ATextPlacedOverTheTableRowsIsToldAboveThePage) {
  SKRIVANT_UNDER_XVFB({.scale = 2});
  DesignerWindow& w = oeffnen();
  auto* hinweis = w.findChild<QLabel*>("bodyNotice");
  EXPECT_FALSE(hinweis->isVisible()) << hinweis->text().toStdString();
  ASSERT_TRUE(w.addObject("text", {21, 120}));
  ASSERT_TRUE(w.setSelectionProperty("text", QStringLiteral("Rechnungsdatum: {RechnungsDatum}")));
  EXPECT_TRUE(hinweis->isVisible());
  EXPECT_TRUE(hinweis->text().contains(QStringLiteral("„Rechnungsdatum: {RechnungsDatum}“ (X 21, Y 120 mm)")))
      << hinweis->text().toStdString();
  EXPECT_TRUE(hinweis->text().contains(QStringLiteral("113 bis 266 mm")));
  EXPECT_GE(hinweis->fontInfo().pixelSize(), 10);
  // Moved above the table, it prints on its own.
  ASSERT_TRUE(w.setSelectionProperty("y", 100));
  EXPECT_FALSE(hinweis->isVisible());
}

}  // namespace
