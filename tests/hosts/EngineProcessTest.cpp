// The engine processes of hosts, over a private session bus that starts the built program: this
// process is a host (and a second connection of it another one), the test host program one
// that gets killed; the hand-over database and forms are the example host's.
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

#include "examples/BeispielHost.h"
#include "foundation/modSkrivant.h"
#include "platform/automation/Bridge.h"
#include "platform/vb/Convert.h"
#include "platform/vb/FolderClaim.h"
#include "tests/examples/PdfText.h"
#include "tests/support/CreationsWhileEnding.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

namespace {

using automation::Bridge;
using automation::CallKind;
using automation::callByName;
using namespace testsupport;

const QString kEngine = QStringLiteral("de.automation.skrivant");

bool laeuft(uint pid) { return pid && QFile::exists(QStringLiteral("/proc/%1").arg(pid)); }

class EngineProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    SKRIVANT_REQUIRE_TOOL(PrivateSessionBus::installed() && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                          "dbus-daemon or pdftotext is not installed (scripts/setup installs them)");
    qputenv("XDG_DATA_HOME", tmp.file(QStringLiteral("xdg")).toUtf8());  // the engine's first local path
    ASSERT_TRUE(PrivateSessionBus::ensure()) << PrivateSessionBus::failure();
    ASSERT_TRUE(vorbereitung.einrichten() && QDir().mkpath(lokal));
  }
  QDBusConnectionInterface& bus() const { return *Bridge::session().connection().interface(); }
  std::shared_ptr<QObject> neu(const char* klasse) const { return Bridge::session().createRemote(kEngine, QLatin1String(klasse)); }

  // The example host's invoice as a PDF through `app` on a handler made after it (the engine's
  // own only when made in the same process), in `lokal`.
  QString rechnung(const std::shared_ptr<QObject>& app, const QString& pdf) const {
    const auto handler = neu("Skrivant.clsConnectionHandler");
    for (const std::int16_t g : {std::int16_t(4), std::int16_t(6)}) {
      callByName(*handler, QStringLiteral("SQLGruppe_DB_Provider"), CallKind::Let, {g, QStringLiteral("Microsoft.Jet.OLEDB.4.0")});
      callByName(*handler, QStringLiteral("SQLGruppe_DB_Properties"), CallKind::Let,
                 {g, QStringLiteral("Jet OLEDB:System database"), vorbereitung.datenverzeichnis() + QStringLiteral("SYSTEM.MDW")});
      callByName(*handler, QStringLiteral("SQLGruppe_DB_OpenConnection"), CallKind::Let, {g, QStringLiteral("Data Source=") + vorbereitung.datenbank()});
    }
    callByName(*app, QStringLiteral("ConnectList"), CallKind::Set, {vb::Variant(handler)});
    for (const auto& [member, wert] : {std::pair{"LokalerPfad", lokal}, {"Datenverzeichnis", vorbereitung.datenverzeichnis()}, {"PDFArchivDatei", pdf}})
      callByName(*app, QLatin1String(member), CallKind::Let, {wert});
    callByName(*app, QStringLiteral("SetDataBaseName"), CallKind::Method, {vorbereitung.datenbank()});
    callByName(*app, QStringLiteral("SetDruckerOptionen"), CallKind::Method, {beispiel::kFormStatusRechnung, beispiel::kFormNummer});
    callByName(*app, QStringLiteral("PDFAusgabeDokument"), CallKind::Method);
    EXPECT_TRUE(waitUntil([&] { return !vb::CBool(callByName(*app, QStringLiteral("IsBesetzt"), CallKind::Get)); }));
    return pdfSeiten(pdf).join(u'\f');
  }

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
  vorbereitung.zeilenSchreiben({beispiel::position(1, 2, QStringLiteral("Ringbuch A4"), 10.0, true)});
  const auto app = neu("Skrivant.Application");
  const uint front = bus().servicePid(kEngine);
  ASSERT_TRUE(::kill(pid_t(front), SIGKILL) == 0 && waitUntil([&] { return !laeuft(front); }));
  EXPECT_EQ(zeilenMit(rechnung(app, tmp.file(QStringLiteral("R.pdf"))), QStringLiteral("Ringbuch A4")).size(), 1);
}

// A host killed while its engine process writes a long invoice: the process ends at once, leaving
// neither the PDF nor a part of it.
TEST_F(EngineProcess, AKilledHostsJobStopsAndLeavesNoPdf) {
  vorbereitung.zeilenSchreiben(beispiel::massenPositionen(30000));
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
}

// A new print window deletes in its local path what engines that ended left there (a batch
// member in the local path itself, a folder of their own), never the folder of a running one.
TEST_F(EngineProcess, ANewPrintWindowDeletesWhatEndedEnginesLeftNeverARunningOnes) {
  vorbereitung.zeilenSchreiben({beispiel::position(1, 1, QStringLiteral("Atlas der Weltmeere"), 20.0, false)});
  const QString verlassen = lokal + ProzessOrdnerPraefix + QStringLiteral("4711-abc/");
  const QString lebend = vb::makeClaimedFolder(lokal, ProzessOrdnerPraefix);  // this process's
  for (const QString& datei : {lokal + QStringLiteral("SDRK002.LL"), verlassen + QStringLiteral("SDRK001.LL"), lebend + QStringLiteral("SDRK001.LL")})
    ASSERT_TRUE(QDir().mkpath(QFileInfo(datei).path()) && QFile(datei).open(QIODevice::WriteOnly));
  EXPECT_EQ(zeilenMit(rechnung(neu("Skrivant.Application"), tmp.file(QStringLiteral("R.pdf"))), QStringLiteral("Atlas der Weltmeere")).size(), 1);
  EXPECT_FALSE(QFile::exists(lokal + QStringLiteral("SDRK002.LL")) || QFile::exists(verlassen));
  EXPECT_TRUE(QFile::exists(lebend + QStringLiteral("SDRK001.LL")));
}

}  // namespace
