// The engine processes of hosts, over a private session bus that starts the built program: this
// process is a host (and a second connection of it another one), the test host program one
// that gets killed; the hand-over database and forms are the example host's.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <csignal>

#include "examples/BeispielHost.h"
#include "foundation/modSkrivant.h"
#include "platform/automation/Bridge.h"
#include "platform/vb/FolderClaim.h"
#include "tests/support/CreationsWhileEnding.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace automation;
using namespace testsupport;

const QString kEngine = QStringLiteral("de.automation.skrivant");

bool laeuft(uint pid) { return pid && QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }

class EngineProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    SKRIVANT_REQUIRE_TOOL(PrivateSessionBus::installed(), PrivateSessionBus::notInstalledMessage());
    qputenv("XDG_DATA_HOME", tmp.file(QStringLiteral("xdg")).toUtf8());  // the engine's first local path
    ASSERT_TRUE(PrivateSessionBus::ensure()) << PrivateSessionBus::failure();
    ASSERT_TRUE(vorbereitung.einrichten() && QDir().mkpath(lokal));
  }
  QDBusConnectionInterface& bus() const { return *Bridge::session().connection().interface(); }
  std::shared_ptr<QObject> neu(const char* klasse) const { return Bridge::session().createRemote(kEngine, QLatin1String(klasse)); }

  TempDir tmp;
  beispiel::BeispielHost vorbereitung{tmp.file(QStringLiteral("arbeit"))};
  const QString lokal = tmp.file(QStringLiteral("geteilt")) + QLatin1Char('/');
};

// Two hosts release their last object and create the next within 15 ms, five times after the
// program gave its name up. Every creation is answered with an object.
TEST_F(EngineProcess, EveryCreationIsServedAlsoWhileTheProgramEnds) {
  EXPECT_EQ(createWhileEnding(kEngine, QStringLiteral("Skrivant.clsPrintPos")).errors, (std::map<std::string, int>{}));
}

// The front that started a host's engine process is killed; the host's next object is made in
// the same process, so the handler it hands the Application is the engine's own.
TEST_F(EngineProcess, AHostKeepsItsEngineProcessWhenTheFrontIsKilled) {
  const auto app = neu("Skrivant.Application");
  const uint front = bus().servicePid(kEngine);
  ASSERT_TRUE(::kill(pid_t(front), SIGKILL) == 0 && waitUntil([&] { return !laeuft(front); }));
  const auto handler = neu("Skrivant.clsConnectionHandler");
  EXPECT_EQ(errorOf([&] { callByName(*app, QStringLiteral("ConnectList"), CallKind::Set, {vb::Variant(handler)}); }), 0);
}

// A host's job in a long invoice. Its new print window deletes in the local path the host names
// what engines that ended left there (a batch member in the local path itself, a folder of their
// own), never the folder of a running one. The host killed, its engine process ends at once,
// leaving neither the PDF nor a part of it.
TEST_F(EngineProcess, AJobDeletesWhatEndedEnginesLeftAndAKilledHostsJobLeavesNoPdf) {
  vorbereitung.zeilenSchreiben(beispiel::massenPositionen(30000));
  const QString verlassen = lokal + ProzessOrdnerPraefix + QStringLiteral("4711-abc/");
  const QString lebend = vb::makeClaimedFolder(lokal, ProzessOrdnerPraefix);  // this process's
  for (const QString& datei : {lokal + QStringLiteral("SDRK002.LL"), verlassen + QStringLiteral("SDRK001.LL"), lebend + QStringLiteral("SDRK001.LL")})
    ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).path()) && QFile(datei).open(QIODevice::WriteOnly));
  const QString ausgabe = tmp.file(QStringLiteral("ausgabe"));
  QProcess host;
  host.start(QStringLiteral(SKRIVANT_TESTHOST), {QStringLiteral("dokument"), vorbereitung.datenverzeichnis(), lokal, vorbereitung.datenbank(),
                                                  ausgabe + QStringLiteral("/Lang.pdf"), QStringLiteral("3"), QStringLiteral("1")});
  ASSERT_TRUE(QDir().mkpath(ausgabe) && waitUntil([&] { return host.readAllStandardOutput().contains("LokalerPfadZurueck="); }, 60000));
  QThread::msleep(300);  // in the job's first pass
  const QStringList namen = bus().registeredServiceNames().value().filter(kEngine + QStringLiteral(".k"));  // the host's engine
  const uint engine = bus().servicePid(namen.value(0));
  ASSERT_TRUE(namen.size() == 1 && laeuft(engine));
  host.kill();
  EXPECT_TRUE(waitUntil([&] { return !laeuft(engine); }, 2000));
  EXPECT_EQ(QDir(ausgabe).entryList(QDir::Files | QDir::Hidden), QStringList());
  EXPECT_FALSE(QFile::exists(lokal + QStringLiteral("SDRK002.LL")) || QFile::exists(verlassen));
  EXPECT_TRUE(QFile::exists(lebend + QStringLiteral("SDRK001.LL")));
}

}  // namespace
