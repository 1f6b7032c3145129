// The documents a host prints with its forms, settings and document tables on the backend (the
// hand-over tables stay in the workstation's file): each is printed once by the example host with
// everything in its file and once with the backend, and both must come out the same.
#include <gtest/gtest.h>

#include <QDialog>
#include <QProcess>

#include "automation/Application.h"
#include "automation/clsDruckAllgemein.h"
#include "automation/clsMahnungDrucken.h"
#include "engine/Druckfenster.h"
#include "engine/frmDrucken.h"
#include "engine/modSkrivant.h"
#include "examples/BeispielHost.h"
#include "foundation/clsConnectionHandler.h"
#include "foundation/modSkrivant.h"
#include "platform/data/Connection.h"
#include "platform/report/RecordingReportControl.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/examples/PdfText.h"
#include "tests/support/Backends.h"
#include "tests/support/DebugLog.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PrivateCupsd.h"
#include "tests/support/RequireTool.h"

using testsupport::Backend;

namespace {

// Runs each test once per backend from testsupport::allBackends(). It holds that backend's
// database, a debug log whose folder takes work folders and PDFs, scripted dialogs, and for
// Kleinteile tests a host plus a second connection to its hand-over file.
class Belege : public ::testing::TestWithParam<Backend> {
 protected:
  // Each test needs the parameter's database before anything else runs.
  void SetUp() override { SKRIVANT_REQUIRE_DATABASE(db); }
  // Clears any print window control installed by DruckfensterSteuerungVorgeben, such as the
  // recording control, so it does not carry into later tests.
  void TearDown() override { DruckfensterSteuerungVorgeben(nullptr); }

  // What `drucken` gives with the example host on its own file and with the host on the backend
  // (its work folder put as "<Arbeit>"): the same, and on the file every text of `muss`.
  void gleichGedruckt(const std::function<QString(beispiel::BeispielHost&)>& drucken, const QStringList& muss) {
    QString datei;
    // The file run comes first and stores its text in `datei`. The backend run is then compared
    // against it, so this order must stay.
    for (const bool backend : {false, true}) {
      SCOPED_TRACE(backend ? "backend" : "file");
      // Each run gets its own work folder inside the log folder.
      const QString ordner = log.dir().file(QStringLiteral("Arbeit%1").arg(backend));
      beispiel::BeispielHost host(ordner, backend ? db.connectionString() : QString());
      QString fehler;
      ASSERT_TRUE(host.einrichten(&fehler)) << qPrintable(fehler);
      host.zeilenSchreiben(beispiel::beispielZeilen());
      // The work folder path differs between the two runs, so it is replaced before comparing.
      const QString text = drucken(host).replace(ordner, QStringLiteral("<Arbeit>"));
      if (backend) EXPECT_EQ(text.toStdString(), datei.toStdString());  // told as a diff of the lines
      datei = text;
      for (const QString& teil : muss) EXPECT_TRUE(text.contains(teil)) << qPrintable(teil) << "\n" << qPrintable(text);
      // A shown dialog means the print asked for input or reported a problem, so any dialog fails
      // the run.
      EXPECT_TRUE(dialogs->shown().isEmpty()) << qPrintable(dialogs->shown().value(0).text);
      // Clears the global data folder and connection list that the host set up, so the second run
      // and later tests start without them.
      SetDatenverzeichnis(QString());
      SetGlobalConnectList(nullptr);
    }
  }
  // Group 4 of the global connection list is the connection that holds the forms and document
  // tables.
  static std::shared_ptr<data::Connection> formulare() { return GetGlobalConnectList()->SQLGruppe_Connection(4); }
  QString pdf() const { return log.dir().file(QStringLiteral("Beleg.pdf")); }
  // The PDF's pages are joined with form feeds into one text.
  QString pdfText() const { return testsupport::pdfSeiten(pdf()).join(QLatin1Char('\f')); }

  // `host` with its tables on the backend (all in its own file for SQLite, `verbindung` either way),
  // `n` Kleinteile invoices queued in its hand-over file `uebergabe`: document k has "Titel k-a"
  // at k and two of "Titel k-b" at 1.50.
  void kleinteileAnlegen(int n, bool auchAlsPdf) {
    // Only server backends put the tables on the database; for SQLite everything stays in the
    // host's file.
    const bool server = GetParam() != Backend::Sqlite;
    host = std::make_unique<beispiel::BeispielHost>(log.dir().file(QStringLiteral("Arbeit")), server ? db.connectionString() : QString());
    QString fehler;
    ASSERT_TRUE(host->einrichten(&fehler)) << qPrintable(fehler);
    // Groups 1 and 2 are pointed at the same forms connection.
    for (const short gruppe : {short(1), short(2)}) GetGlobalConnectList()->set_SQLGruppe_Connection(gruppe, vb::Variant(formulare()));
    // The hand-over file is always the host's own database file, opened through a Jet provider
    // string.
    const QString datei = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + data::connectionValue(host->datenbank());
    // `verbindung` is the connection string passed to the engine worker processes.
    verbindung = server ? db.connectionString() : datei;
    uebergabe->Open(datei);
    for (int k = 1; k <= n; ++k) {
      // Head k gets "Titel k-a" once at k and "Titel k-b" twice at 1.50, so the total is k + 3.
      // For example, document 2 totals 5 and document 3 totals 6.
      formulare()->Execute(QStringLiteral("INSERT INTO KleinteilKopf (Nummer, Art, MWSThalb, MWSTvoll) VALUES (?, 3, 0.07, 0.19)"), {k});
      formulare()->Execute(QStringLiteral("INSERT INTO KleinteilElemente (KopfNummer, LaufendeNummer, Kennziffer, Stueck, "
                                          "Bezeichnung, VK1, VK2, MWST) VALUES (?, 1, 'P', 1, ?, ?, ?, 1), (?, 2, 'P', 2, ?, 1.5, 1.5, 1)"),
                           {k, QStringLiteral("Titel %1-a").arg(k), double(k), double(k), k, QStringLiteral("Titel %1-b").arg(k)});
      // AuchAlsPDF is stored as -1 for true and 0 for false.
      uebergabe->Execute(QStringLiteral("INSERT INTO KT_DruckTabelle (Nummer, SortID, AuchAlsPDF) VALUES (?, ?, ?)"), {k, k, -int(auchAlsPdf)});
    }
  }

  testsupport::BackendDatabase db{GetParam()};
  testsupport::DebugLog log;
  ui::ScopedScriptedDialogs dialogs;
  std::unique_ptr<beispiel::BeispielHost> host;
  QString verbindung;
  // A connection separate from the host's, so tests can read and write the hand-over queue
  // themselves.
  const std::shared_ptr<data::Connection> uebergabe = std::make_shared<data::Connection>();
};

INSTANTIATE_TEST_SUITE_P(Backends, Belege, testsupport::allBackends(), testsupport::backendName);

// Midnight of the given day, the form used for every date these tests pass.
QDateTime tag(int j, int m, int t) { return QDateTime(QDate(j, m, t), QTime(0, 0)); }

}  // namespace

TEST_P(Belege, SampleInvoice) {
  gleichGedruckt(
      [&](beispiel::BeispielHost& host) {
        QString fehler;
        // The printed invoice must show the sample host's discount and VAT lines.
        EXPECT_TRUE(host.pdfDrucken(pdf(), &fehler)) << qPrintable(fehler);
        return pdfText();
      },
      {QStringLiteral("einen Rabatt von 5,0%"), QStringLiteral("zzgl. 19,0% USt.")});
}

TEST_P(Belege, DunningLetterWithTheTextsOfItsLevel) {
  gleichGedruckt(
      [&](beispiel::BeispielHost& host) {
        const short form = host.mahnformularAnlegen();
        auto brief = std::make_shared<clsMahnungDrucken>();
        brief->set_ConnectList(vb::Variant(GetGlobalConnectList()));
        brief->let_Datenverzeichnis(host.datenverzeichnis());
        // The letter is set to dunning level 2, and its texts must include "Zweite Mahnung".
        brief->let_MahnstufenText(QStringLiteral("2"));
        brief->SetDruckerOptionen(beispiel::kFormStatusMahnung, form);
        brief->let_KundenNr(QStringLiteral("K-815"));
        brief->let_Druckdatum(tag(2026, 12, 8));
        brief->let_Anschrift(QStringLiteral("Städtische Bücherei\r\nAm Markt 3\r\n12345 Musterstadt"));
        brief->let_Mahngebuehren(5.0);
        brief->let_DatumZahlziel(tag(2026, 12, 18));
        brief->SetDruckwaehrung(QStringLiteral("EUR"));
        brief->AddRechnung(2, QStringLiteral("R-1001"), tag(2026, 10, 1), tag(2026, 11, 20), 100.0, 20.0, QStringLiteral("Teilzahlung"));
        brief->let_PDFArchivDatei(pdf());
        brief->PDFAusgabeDokument();
        EXPECT_EQ(brief->GetExitCode(), 0);
        return pdfText();
      },
      {QStringLiteral("Zweite Mahnung"), QStringLiteral("Bitte zahlen Sie umgehend."),
       QStringLiteral("Buchhandlung am Markt · Marktplatz 1"), QStringLiteral("80,00 EUR")});
}

TEST_P(Belege, KleinteileQueueWithItsHostTables) {
  gleichGedruckt(
      [&](beispiel::BeispielHost& host) {
        auto ll = std::make_shared<report::RecordingReportControl>();
        // The recording control captures the report calls so they can be compared as text instead
        // of being shown.
        DruckfensterSteuerungVorgeben(ll);
        const auto handler = GetGlobalConnectList();
        for (const short gruppe : {short(1), short(2)}) handler->set_SQLGruppe_Connection(gruppe, vb::Variant(formulare()));
        const auto con = formulare();
        // Gives the FormStatus 3 form a fixed font, so its report calls do not depend on what the
        // backend stores by default.
        con->Execute(QStringLiteral("UPDATE Auftrag_Formular_Neu SET MEFont_Name='Arial', MEFont_Size=10 WHERE FormStatus=3"));
        con->Execute(QStringLiteral("INSERT INTO Adressen (Gruppe, Nummer, SuchName, Telefon) VALUES (1, 100, 'Gymnasium', "
                                    "'0123'), (4, 7, 'Weber', NULL)"));
        con->Execute(QStringLiteral("INSERT INTO TextBausteine (Nummer, Text) VALUES (5, 'Lieferung frei Haus')"));
        // Invoice 11 is queued, offer 12 is not.
        for (const auto& [nummer, art] : {std::pair{11, 3}, std::pair{12, 0}})
          con->Execute(QStringLiteral("INSERT INTO KleinteilKopf (Nummer, Art, Kundennummer, SachbearbeiterNummer, MWSThalb, "
                                      "MWSTvoll, ZahlBedingung, NettoRechnung, RechungsDatum, Inaktiv) "
                                      "VALUES (?, ?, 100, 7, 0.07, 0.19, 'Zahlbar sofort', ?, ?, ?)"),
                       {nummer, art, false, tag(2026, 3, 1), false});
        con->Execute(QStringLiteral("INSERT INTO KleinteilElemente (KopfNummer, LaufendeNummer, Kennziffer, PositionsNummer, "
                                    "Stueck, Bezeichnung, VK1, VK2, MWST, Sachbearbeiter, Kostenstelle, VonPos) VALUES "
                                    "(11, 1, 'P', '1', 2, 'Effi Briest', 10.5, 10.5, 1, '7', 'A', 0), "
                                    "(11, 2, 'TB', '2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 5)"));
        const auto uebergabe = std::make_shared<data::Connection>();
        uebergabe->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + data::connectionValue(host.datenbank()));
        // Only invoice 11 is queued, with one copy.
        uebergabe->Execute(QStringLiteral("INSERT INTO KT_DruckTabelle (Nummer, SortID, AuchAlsPDF, AnzahlKopien) VALUES "
                                         "(11, 1, 0, 1)"));

        auto app = std::make_shared<Application>();
        app->set_ConnectList(vb::Variant(handler));
        app->let_Datenverzeichnis(host.datenverzeichnis());
        app->SetDataBaseName(host.datenbank());
        bool vorschau = true;
        app->DruckeKleinteile(vorschau);
        // The result is the recorded report calls, then the queue rows, then the head rows.
        // 11|Falsch|21|3,35 fits 2 × 10.5 = 21 with 21 − 21/1.19 ≈ 3.35. Offer 12 keeps a NULL
        // amount because it was never printed.
        return (ll->calls() + enginetest::zeilen(*uebergabe, QStringLiteral("SELECT Nummer, VorgangGedruckt, RechBetrag, "
                                                                          "MWSTBetrag_voll FROM KT_DruckTabelle ORDER BY SortID")) +
                enginetest::zeilen(*con, QStringLiteral("SELECT Nummer, Inaktiv, Rechnungsbetrag FROM KleinteilKopf "
                                                        "ORDER BY Nummer")))
            .join(QLatin1Char('\n'));
      },
      {QStringLiteral("DefineReportVariable(\"Empfänger.SuchName\", \"Gymnasium\""),
       QStringLiteral("DefineReportField(\"Bezeichnung\", \"Lieferung frei Haus\""),
       QStringLiteral("DefineReportField(\"Bezeichnung\", \"Effi Briest\""), QStringLiteral("ShowPreview("),
       QStringLiteral("11|Falsch|21|3,35\n11|Falsch|21\n12|Falsch|NULL")});
}

TEST_P(Belege, GenericFormTypeDeclaredAndPrinted) {
  // PostgreSQL has no DATETIME type, so the column is declared as TIMESTAMP there.
  const QString datum = GetParam() == Backend::PostgreSql ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
  gleichGedruckt(
      [&](beispiel::BeispielHost& host) {
        const auto con = formulare();
        con->Execute(QStringLiteral("CREATE TABLE LieferKopf (Nummer INTEGER, Kunde VARCHAR(80), Datum %1, Bezahlt BOOLEAN)")
                         .arg(datum));
        con->Execute(QStringLiteral("INSERT INTO LieferKopf VALUES (4711, 'Bücherei Nord', ?, ?)"), {tag(2026, 12, 8), true});
        con->Execute(QStringLiteral("CREATE TABLE LieferPos (Pos INTEGER, Artikel VARCHAR(80), Menge DOUBLE PRECISION)"));
        con->Execute(QStringLiteral("INSERT INTO LieferPos VALUES (1, 'Ringbuch', 2.5), (2, 'Atlas', 1)"));
        const auto satz = [&](const char* sql) {
          auto rs = std::make_shared<data::Recordset>();
          rs->Open(QString::fromUtf8(sql), vb::Variant(con), data::adOpenStatic, data::adLockReadOnly);
          return vb::Variant(rs);
        };
        const char* kopf = "SELECT Nummer, Kunde, Datum, Bezahlt FROM LieferKopf";
        const char* positionen = "SELECT Pos, Artikel, Menge FROM LieferPos ORDER BY Pos";
        auto druck = std::make_shared<clsDruckAllgemein>();
        druck->set_ConnectList(vb::Variant(GetGlobalConnectList()));
        // Declares form type 1001 from the head and position recordsets. The fields it records in
        // Druck_Formulartypen_Felder are read back at the end.
        druck->CreateFormularTyp(1001, QStringLiteral("Lieferschein"), QStringLiteral("Lieferscheine"), 2, satz(kopf),
                                 satz(positionen));
        // Points the new form at the form list file inside the host's data folder.
        con->Execute(QStringLiteral("UPDATE Auftrag_Formular_Neu SET Formatdatei=? WHERE FormStatus=1001"),
                     {host.datenverzeichnis() + QStringLiteral("FORMULAR/Formularliste.lst")});
        druck->SetDruckerOptionen(1001, 1);
        druck->set_KopfDaten(satz(kopf));
        druck->set_DetailDaten(satz(positionen));
        // The PDF goes to the test's own file so pdfText() can read it back.
        GeladenesDruckfenster()->let_PDFArchivDatei(pdf());
        GeladenesDruckfenster()->StartPrintAllgemein(4);
        EXPECT_EQ(druck->GetExitCode(), 0);
        return pdfText() + QLatin1Char('\f') +
               enginetest::zeilen(*con, QStringLiteral("SELECT Datenbereich, FeldName, DatenTyp, DesignWert FROM "
                                                       "Druck_Formulartypen_Felder ORDER BY Datenbereich, FeldName"))
                   .join(QLatin1Char('\n'));
      },
      {QStringLiteral("Kunde: Bücherei Nord"), QStringLiteral("Datum: 08.12.2026"), QStringLiteral("Artikel: Atlas"),
       QStringLiteral("1|Kunde|268435456|Bücherei Nord")});
}

// The host's forms and settings on a server that restarts between two jobs: the job that meets
// the lost connection fails with one message (its box or its call's error) that tells the
// database's words, never error 91; the next job prints.
TEST_P(Belege, AJobAcrossAServerRestartFailsOnceWithTheDatabasesMessage) {
  // SQLite has no server connection to break, so this test is skipped for it.
  if (GetParam() == Backend::Sqlite) GTEST_SKIP() << "an SQLite file has no server connection to lose";
  beispiel::BeispielHost host(log.dir().file(QStringLiteral("Arbeit")), db.connectionString());
  QString fehler;
  ASSERT_TRUE(host.einrichten(&fehler)) << qPrintable(fehler);
  host.zeilenSchreiben(beispiel::beispielZeilen());
  const short mahnform = host.mahnformularAnlegen();
  using Ergebnis = std::pair<std::string, int>;  // the call's error and the exit code
  const auto rechnung = [&] {
    const std::string text = testsupport::errorTextOf([&] { host.pdfDrucken(pdf(), &fehler); });
    // An error raised by the call counts as exit code 1. Otherwise the print window's exit code is
    // used.
    return Ergebnis(text, text.empty() ? host.fenster().ExitCode() : 1);
  };
  const auto mahnung = [&] {
    auto brief = std::make_shared<clsMahnungDrucken>();
    const std::string text = testsupport::errorTextOf([&] {
      brief->set_ConnectList(vb::Variant(GetGlobalConnectList()));
      brief->let_Datenverzeichnis(host.datenverzeichnis());
      brief->let_MahnstufenText(QStringLiteral("2"));
      brief->SetDruckerOptionen(beispiel::kFormStatusMahnung, mahnform);
      brief->AddRechnung(2, QStringLiteral("R-1001"), tag(2026, 10, 1), tag(2026, 11, 20), 100.0, 20.0, QString());
      brief->let_PDFArchivDatei(pdf());
      brief->PDFAusgabeDokument();
    });
    return Ergebnis(text, text.empty() ? brief->GetExitCode() : 1);
  };
  // Each job must succeed, then fail once after the connections are broken, then succeed again on
  // the next try.
  for (const auto& [name, job] : {std::pair{"invoice", std::function<Ergebnis()>(rechnung)},
                                  std::pair{"dunning letter", std::function<Ergebnis()>(mahnung)}}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(job(), Ergebnis("", 0));
    ASSERT_TRUE(db.breakConnections()) << db.failure();
    // Message boxes are counted beforehand so only those from the failing job are checked.
    const qsizetype vorher = dialogs->messageBoxes().size();
    const auto [text, exitCode] = job();
    EXPECT_EQ(exitCode, 1);
    const QList<ui::ShownDialog> boxen = dialogs->messageBoxes().mid(vorher);
    // Exactly one message must appear: either a box or the call's error, never both and never
    // none.
    EXPECT_EQ(boxen.size() + (text.empty() ? 0 : 1), 1);
    // The box text is used when the call raised nothing; otherwise the error text is used.
    const std::string meldung = text.empty() && !boxen.isEmpty() ? boxen.front().text.toStdString() : text;
    EXPECT_TRUE(testsupport::tellsLostConnection(GetParam(), meldung)) << meldung;
    EXPECT_EQ(job(), Ergebnis("", 0));
  }
  // This test does not use gleichGedruckt, so it resets the globals itself.
  SetDatenverzeichnis(QString());
  SetGlobalConnectList(nullptr);
}

// The host's server restarts while the Kleinteile batch is shown: the head that cannot be written
// back keeps its queue row as it was too, told in one message.
TEST_P(Belege, KleinteileHeadsAndQueueAgreeAfterAServerRestartInTheBatch) {
  if (GetParam() == Backend::Sqlite) GTEST_SKIP() << "an SQLite file has no server connection to lose";
  ASSERT_NO_FATAL_FAILURE(kleinteileAnlegen(3, false));
  auto app = std::make_shared<Application>();
  app->set_ConnectList(vb::Variant(GetGlobalConnectList()));
  app->let_Datenverzeichnis(host->datenverzeichnis());
  app->SetDataBaseName(host->datenbank());
  // The first window, the print options, is accepted. The second, the preview, breaks the server
  // connections while it is open and is then rejected.
  dialogs->answerWindow([](QDialog&) { return int(QDialog::Accepted); });  // print options
  dialogs->answerWindow([&](QDialog&) { EXPECT_TRUE(db.breakConnections()) << db.failure(); return int(QDialog::Rejected); });  // preview
  bool vorschau = true;
  app->DruckeKleinteile(vorschau);
  EXPECT_EQ(app->GetExitCode(), 1);
  ASSERT_EQ(dialogs->messageBoxes().size(), 1);
  const std::string meldung = dialogs->messageBoxes()[0].text.toStdString();
  // The single message must name document 1 and carry the database's own lost-connection words.
  EXPECT_TRUE(meldung.find("\nVorgang 1: ") != std::string::npos && testsupport::tellsLostConnection(GetParam(), meldung)) << meldung;
  // Document 1 keeps NULL in both its queue row and its head. Documents 2 and 3 are written with
  // their totals, 5 and 6.
  EXPECT_EQ(enginetest::zeilen(*uebergabe, QStringLiteral("SELECT Nummer, RechBetrag, VorgangGedruckt FROM KT_DruckTabelle ORDER BY SortID")) +
                enginetest::zeilen(*formulare(), QStringLiteral("SELECT Nummer, Rechnungsbetrag FROM KleinteilKopf ORDER BY Nummer")),
            QStringList({"1|NULL|NULL", "2|5|Falsch", "3|6|Falsch", "1|NULL", "2|5", "3|6"}));
}

// Two engines, each a process of its own, print one queue of one hand-over file at the same time.
// The file serves one of them at a time: each PDF holds its own document's lines, and both engines
// answer that they printed.
TEST_P(Belege, TwoEnginesPrintingOneQueueAtOnceEachDocumentItsOwnLines) {
  // The test needs a private CUPS daemon with a PCL queue "Laser" set as the default printer.
  SKRIVANT_REQUIRE_TOOL(testsupport::PrivateCupsd::installed(), testsupport::PrivateCupsd::notInstalledMessage());
  testsupport::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.start() && cupsd.addPclQueue(QStringLiteral("Laser")) &&
              cupsd.run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Laser")}))
      << cupsd.failure();
  ASSERT_NO_FATAL_FAILURE(kleinteileAnlegen(8, true));
  QProcess engines[2];
  for (QProcess& e : engines)
    e.start(QStringLiteral(SKRIVANT_ENGINE_WORKER), {QStringLiteral("kleinteile"), verbindung, host->datenbank(), host->datenverzeichnis()});
  for (QProcess& e : engines)
    while (!e.canReadLine()) ASSERT_TRUE(e.waitForReadyRead(60000)) << e.readAllStandardError().toStdString();
  // Writing "los" to both in a row starts them at about the same time.
  for (QProcess& e : engines) e.write("los\n") && e.waitForBytesWritten();  // both at once
  for (QProcess& e : engines) {
    ASSERT_TRUE(e.waitForFinished(120000));
    // A worker's whole output must be its ready line followed by exit code 0.
    EXPECT_EQ(e.readAllStandardOutput(), "bereit\nGetExitCode=0\n") << e.readAllStandardError().toStdString();
  }
  // Each document's PDF must hold exactly two "Titel" lines, and both must belong to that
  // document.
  for (int k = 1; k <= 8; ++k) {
    const QStringList zeilen = testsupport::zeilenMit(
        testsupport::pdfSeiten(host->datenverzeichnis() + QStringLiteral("RechAusgang/%1.PDF").arg(k)).join(u'\f'), QStringLiteral("Titel "));
    EXPECT_TRUE(zeilen.size() == 2 && zeilen.filter(QStringLiteral("Titel %1-").arg(k)).size() == 2) << k << "\n" << qPrintable(zeilen.join(u'\n'));
  }
}
