// Every window the engine opens lies within the available screen at 200 % on 1920×1080, frame
// and title bar included: on the offscreen screen and on an X display with a window manager.
#include <gtest/gtest.h>

#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QScrollArea>
#include <QToolButton>

#include "foundation/frmInfoFenster.h"
#include "platform/report/QtReportWindows.h"
#include "tests/configuration/VorlagenTestSupport.h"
#include "tests/platform/report/WindowTestPages.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/Xvfb.h"

namespace {

// Every visible window whole on the screen, its frame included.
void allesImBild(const char* wo) {
  QCoreApplication::processEvents();
  for (QWidget* fenster : QApplication::topLevelWidgets()) {
    // The waits below run the event loop: a window may close or go meanwhile.
    const QPointer<QWidget> w = fenster;
    const auto weg = [w] { return !w || !w->isVisible(); };
    if (weg()) continue;
    // A window manager frames a window only after it is shown.
    ASSERT_TRUE(!testsupport::underXvfb() ||
                testsupport::waitUntil([&] { return weg() || !w->windowHandle()->frameMargins().isNull(); }, 5000))
        << wo;
    // The native window's frame: the widget keeps the one it first saw, which a slow window
    // manager may not have finished yet.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return weg() || w->screen()->availableGeometry().contains(w->windowHandle()->frameGeometry()); }, 3000))
        << wo << ": " << w->metaObject()->className() << " " << w->windowHandle()->frameGeometry().x() << ","
        << w->windowHandle()->frameGeometry().y() << " " << w->windowHandle()->frameGeometry().width() << "x"
        << w->windowHandle()->frameGeometry().height();
  }
}

ui::ScriptedDialogs::WindowScript ansehen(const char* wo, std::function<void(QDialog&)> auch = [](QDialog&) {}) {
  return [wo, auch](QDialog& d) {
    d.show();
    allesImBild(wo);
    auch(d);
    return int(QDialog::Rejected);
  };
}

using WindowsOnTheScreen = vorlagentest::VorlagenFixture;

TEST_F(WindowsOnTheScreen, EveryWindowOfTheEngineOpensWithinTheScreenAt200Percent) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(960, 540));
  configuration::frmDruckFormulare& f = oeffnen(3, 1);
  for (const char* knoten : {"F0003V001", "F0003V001T", "F0003V001DG", "F0003V001F"}) {
    waehle(knoten);
    allesImBild(knoten);
  }
  dialogs->answerWindow(ansehen("weitere Einstellungen"));
  aktion("cmdWeitereEinstellungen").trigger();
  dialogs->answerWindow(ansehen("Info"));
  aktion("Info").trigger();
  // The designer's property panel whole in the window, its value list several rows high.
  dialogs->answerWindow(ansehen("Designer", [](QDialog& d) {
    const auto* panel = d.findChild<QScrollArea*>(QStringLiteral("propertyPane"));
    EXPECT_TRUE(d.rect().contains(QRect(panel->mapTo(&d, QPoint()), panel->size())));
    const auto* werte = d.findChild<QTreeWidget*>(QStringLiteral("valueList"));
    EXPECT_GE(werte->viewport()->height(), 6 * werte->sizeHintForRow(0));
  }));
  f.findChild<QToolButton*>(QStringLiteral("cmdLLEdit"))->click();

  report::QtReportWindows fenster;
  const windowtest::ColouredPages seiten(2);
  dialogs->answerWindow(ansehen("Vorschau"));
  fenster.showPreview(seiten, QStringLiteral("Vorschau"), nullptr);
  fenster.openPrintBox(QStringLiteral("Druckausgabe"), nullptr);
  dialogs->answerWindow(ansehen("Druckparameter festlegen"));
  fenster.printOptions({QStringLiteral("Druckparameter festlegen")}, nullptr);
  frmInfoFenster stapel;
  ui::dialogs().showWindow(stapel, QStringLiteral("infofenster"));
  allesImBild("Druckausgabe");
  EXPECT_EQ(dialogs->unexpectedCount(), 0);
  EXPECT_EQ(dialogs->pendingAnswers(), 0);
  if (!testsupport::underXvfb()) testsupport::runCurrentTestUnderXvfb({.scale = 2});
}

}  // namespace
