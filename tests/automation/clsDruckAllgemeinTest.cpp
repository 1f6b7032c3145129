// Generic form types as a host declares and prints them through Skrivant.clsDruckAllgemein, by
// name, with record sets of its own database (the data layer's Recordset): the declaration's
// rows, list and label print with copies on the recording control, the designer and the print
// after it; then the edge cases of the handler and the declaration.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <memory>

#include "automation/Klassenregistrierung.h"
#include "automation/clsDruckAllgemein.h"
#include "automation/clsFormTypHandler.h"
#include "engine/Druckfenster.h"
#include "examples/BeispielHost.h"
#include "foundation/clsConnectionHandler.h"
#include "foundation/modSkrivant.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/report/RecordingReportControl.h"
#include "platform/vb/Convert.h"
#include "tests/automation/AutomationTestSupport.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/examples/PdfText.h"
#include "tests/support/CupsDruckweg.h"
#include "tests/support/Dateigrenze.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PrivateCupsd.h"
#include "tests/support/RequireTool.h"
#include "engine/frmDrucken.h"

using automation::CallKind;
using namespace automationtest;

namespace {

// Form type number shared by the declaration and by every query below, which filters with
// FormStatus=1001 or FormTypID=1001.
constexpr std::int32_t kTyp = 1001;
// Expected DatenTyp codes, as decimal strings so they can be compared with the stored column; the
// same codes appear in hex in the recorded DefineReportVariable calls.
const QString kText = QString::number(0x10000000), kZahl = QString::number(0x08000000),
              kDatum = QString::number(0x04000000), kJaNein = QString::number(0x02000000);

class clsDruckAllgemeinTest : public AutomationFixture {
 protected:
  // Setup order matters: control choice, host, connection, sample tables, class registration,
  // object creation; the recorded calls are cleared at the end so each test sees only its own.
  void SetUp() override {
    // Subclass constructors set echteSteuerung before SetUp runs, so only the base fixture swaps
    // in the recording control.
    if (!echteSteuerung) DruckfensterSteuerungVorgeben(ll);
    QString fehler;
    ASSERT_TRUE(host.einrichten(&fehler)) << qPrintable(fehler);
    // Connection used for the sample tables, the record sets and every checking query.
    con = GetGlobalConnectList()->SQLGruppe_Connection(4);
    // One head row and three positions; Bemerkung is NULL, text and empty in turn, Hinweis is
    // NULL, and Menge 2.5 checks the decimal comma in stored sample values.
    for (const char* sql : {
             "CREATE TABLE LieferKopf (Nummer INTEGER, Kunde TEXT, Datum DATETIME, Bezahlt BOOLEAN, Hinweis TEXT)",
             "INSERT INTO LieferKopf VALUES (4711, 'Bücherei Nord', '2026-12-08', 1, NULL)",
             "CREATE TABLE LieferPos (Pos INTEGER, Artikel TEXT, Menge DOUBLE, Geliefert BOOLEAN, Bemerkung TEXT)",
             "INSERT INTO LieferPos VALUES (1, 'Ringbuch', 2.5, 0, NULL)",
             "INSERT INTO LieferPos VALUES (2, 'Atlas', 1, 1, 'Kante bestoßen')",
             "INSERT INTO LieferPos VALUES (3, 'Globus', 4, 1, '')"})
      con->Execute(QString::fromUtf8(sql));
    // Registered before createObject so the class can be found by its name.
    KlassenRegistrieren();
    druck = automation::createObject(QStringLiteral("Skrivant.clsDruckAllgemein"));
    ll->clearCalls();
  }
  // The object is released before the globals are reset, so it is not destroyed against a cleared
  // connection list or data directory.
  void TearDown() override {
    druck.reset();
    DruckfensterSteuerungVorgeben(nullptr);
    SetDatenverzeichnis(QString());
    SetGlobalConnectList(nullptr);
  }

  // Each call opens a fresh static, read-only set on the fixture connection, so every hand-over
  // starts on its first record.
  std::shared_ptr<data::Recordset> satz(const QString& sql) const {
    auto rs = std::make_shared<data::Recordset>();
    rs->Open(sql, vb::Variant(con), data::adOpenStatic, data::adLockReadOnly);
    return rs;
  }
  // The engine's debug log in the host's local path.
  QString protokoll() const {
    // Yields an empty string when the log does not exist.
    QFile f(QDir(host.lokalerPfad()).filePath(QStringLiteral("Debug.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
  // Each row comes back as its columns joined with '|', as the expected lists below show.
  QStringList zeilen(const QString& sql) const { return enginetest::zeilen(*con, sql); }
  // Declares type 1001 with the head and detail sets as sample data; the default art 2 becomes
  // BerichtArt of the template row.
  void deklarieren(std::int16_t art = 2) {
    rufe(*druck, "CreateFormularTyp",
         {kTyp, "Lieferschein", "Lieferscheine des Lagers", art, vb::Variant(satz("SELECT * FROM LieferKopf")),
          vb::Variant(satz("SELECT * FROM LieferPos ORDER BY Pos"))});
  }
  // Selects type and template, hands in fresh data, then clears the recorded calls so the checks
  // see only the print and its result 0.
  void drucken(short vorlage) {
    rufe(*druck, "SetDruckerOptionen", {std::int16_t(kTyp), std::int16_t(vorlage)});
    rufe(*druck, "KopfDaten", {vb::Variant(satz("SELECT * FROM LieferKopf"))}, CallKind::Set);
    rufe(*druck, "DetailDaten", {vb::Variant(satz("SELECT * FROM LieferPos ORDER BY Pos"))}, CallKind::Set);
    ll->clearCalls();
    EXPECT_EQ(rufe(*druck, "LLPrintDokument"), vb::Variant(std::int32_t(0)));
  }
  // The user gives template 1 the default list and adds the default labels as template 2.
  QString vorlagenEintragen() const {
    // Template paths are absolute, built from the host's data directory.
    const QString formulare = host.datenverzeichnis() + QStringLiteral("FORMULAR/");
    con->Execute(QStringLiteral("UPDATE Auftrag_Formular_Neu SET Formatdatei='%1Formularliste.lst' "
                                "WHERE FormStatus=1001").arg(formulare));
    con->Execute(QStringLiteral("INSERT INTO Auftrag_Formular_Neu (FormStatus, FormNummer, BerichtArt, Formatdatei) "
                                "VALUES (1001, 2, 1, '%1Formularetiketten.lbl')").arg(formulare));
    return formulare;
  }
  // The contents defined for `name` by the given operation, in order.
  QStringList definiert(const char* art, const QString& name) const {
    QStringList out;
    const QString anfang = QStringLiteral("%1(\"%2\", \"").arg(QString::fromLatin1(art), name);
    for (const QString& c : ll->calls())
      if (c.startsWith(anfang)) out << c.mid(anfang.size()).section(QLatin1Char('"'), 0, 0);
    return out;
  }

  bool echteSteuerung = false;
  // Host working area inside the fixture's temporary directory.
  beispiel::BeispielHost host{temp.file(QStringLiteral("Arbeit"))};
  std::shared_ptr<report::RecordingReportControl> ll = std::make_shared<report::RecordingReportControl>();
  std::shared_ptr<data::Connection> con;
  std::shared_ptr<QObject> druck;
};

TEST_F(clsDruckAllgemeinTest, DeclaredTypePrintsAsListAndLabelsWithCopiesAndOpensTheDesigner) {
  deklarieren();
  EXPECT_EQ(zeilen(QStringLiteral("SELECT * FROM Druck_Formulartypen")),
            QStringList({QStringLiteral("1001|Lieferschein|Lieferscheine des Lagers")}));
  // The data layer's codes read the same way for every source: date, boolean, numbers, text.
  EXPECT_EQ(zeilen(QStringLiteral("SELECT Datenbereich, FeldName, DatenTyp, DesignWert FROM "
                                  "Druck_Formulartypen_Felder WHERE FormTypID=1001 ORDER BY ID")),
            QStringList({"1|Nummer|" + kZahl + "|4711", "1|Kunde|" + kText + "|Bücherei Nord",
                         "1|Datum|" + kDatum + "|08.12.2026", "1|Bezahlt|" + kJaNein + "|1", "1|Hinweis|" + kText + "|",
                         "2|Pos|" + kZahl + "|1", "2|Artikel|" + kText + "|Ringbuch", "2|Menge|" + kZahl + "|2,5",
                         "2|Geliefert|" + kJaNein + "|0", "2|Bemerkung|" + kText + "|NULL"}));
  // The declaration creates exactly one template row: number 1 with the art passed in.
  EXPECT_EQ(zeilen(QStringLiteral("SELECT FormNummer, BerichtArt FROM Auftrag_Formular_Neu WHERE FormStatus=1001")),
            QStringList({QStringLiteral("1|2")}));
  // Two global tray rows, one for page 1 and one for pages 2 to 9999, both on the standard
  // printer.
  EXPECT_EQ(zeilen(QStringLiteral("SELECT RechnerName, FormNummer, VonExemplar, BisExemplar, VonSeite, BisSeite, "
                                  "Drucker, SchachtText, SchachtNr, LetzteSeiteZuerst FROM "
                                  "Auftrag_Formular_Druckerschacht_Neu WHERE FormStatus=1001 ORDER BY VonSeite")),
            QStringList({QStringLiteral("$GLOBAL$|1|1|99|1|1|Standard|Standard|0|Falsch"),
                         QStringLiteral("$GLOBAL$|1|1|99|2|9999|Standard|Standard|0|Falsch")}));

  // Template 1 now points to the list file and template 2 to the label file.
  const QString formulare = vorlagenEintragen();

  // A list in three copies: three rounds, each with the head and the three records.
  rufe(*druck, "SetAnzahlKopien", {std::int16_t(3)});
  drucken(1);
  // One Exemplar value per round, counted from 0.
  EXPECT_EQ(definiert("DefineReportVariable", QStringLiteral("Exemplar")), QStringList({"0", "1", "2"}));
  EXPECT_EQ(ll->callsOf(QStringLiteral("StartPrintJob")).size(), 3);
  // Two Kunde definitions in each of the three rounds.
  EXPECT_EQ(definiert("DefineReportVariable", QStringLiteral("Kunde")).size(), 6);
  EXPECT_EQ(definiert("DefineReportVariable", QStringLiteral("Datum")).value(0), QStringLiteral("08.12.2026"));
  EXPECT_TRUE(ll->calls().contains(QStringLiteral("DefineReportVariable(\"Bezahlt\", \"1\", 0x2000000)")));
  EXPECT_TRUE(ll->calls().contains(QStringLiteral("DefineReportVariable(\"Hinweis\", \"\", 0x10000000)")));
  // A round starts with the record on which the set stands: the first one, then past the last
  // one, whose values the data layer refuses; those are logged and skipped.
  EXPECT_EQ(definiert("DefineReportField", QStringLiteral("Artikel")),
            QStringList({"Ringbuch", "Ringbuch", "Atlas", "Globus", "Ringbuch", "Atlas", "Globus", "Ringbuch", "Atlas",
                         "Globus"}));
  // One log entry per refused value, ten in all across the three rounds.
  EXPECT_EQ(protokoll().count(QStringLiteral("DruckFelderDefinieren:3021:")), 10);
  // Three records per round, with DatenEOF 1 only on the last one.
  EXPECT_EQ(definiert("DefineReportField", QStringLiteral("DatenEOF")),
            QStringList({"0", "0", "1", "0", "0", "1", "0", "0", "1"}));
  // Three rounds times three positions.
  EXPECT_EQ(ll->callsOf(QStringLiteral("PrintFields")).size(), 9);

  // The labels come once: the copy count was for that document.
  drucken(2);
  // A single round for the labels, although the copy count was still 3.
  EXPECT_EQ(definiert("DefineReportVariable", QStringLiteral("Exemplar")), QStringList({"0"}));
  // On labels the detail columns are defined as variables, one record per PrintVariables call.
  EXPECT_EQ(definiert("DefineReportVariable", QStringLiteral("Artikel")), QStringList({"Ringbuch", "Atlas", "Globus"}));
  EXPECT_EQ(ll->callsOf(QStringLiteral("PrintVariables")).size(), 3);
  EXPECT_TRUE(ll->callsOf(QStringLiteral("PrintFields")).isEmpty());
  // The stream message shows the first dialog's text if one appeared.
  EXPECT_TRUE(dialogs->shown().isEmpty()) << qPrintable(dialogs->shown().value(0).text);
  EXPECT_EQ(rufe(*druck, "GetExitCode"), vb::Variant(std::int32_t(0)));

  // The designer on the stored declaration, titled with the type's name.
  ll->setDesignedFile({});
  ll->clearCalls();
  rufe(*druck, "OpenDesign", {kTyp, formulare + QStringLiteral("Formularliste.lst")});
  // The designer gets the type's name as title, 2, and the list file.
  EXPECT_EQ(ll->callsOf(QStringLiteral("DesignLayout")),
            QStringList({QStringLiteral("DesignLayout(0, \"Lieferschein\", 2, \"%1Formularliste.lst\")").arg(formulare)}));
  EXPECT_EQ(definiert("DefineReportField", QStringLiteral("Bemerkung")), QStringList({""}));
  EXPECT_EQ(definiert("DefineReportVariable", QStringLiteral("Kunde")), QStringList({"Bücherei Nord"}));

  // From now on the object prints the stored samples, whatever the host hands in.
  con->Execute(QStringLiteral("UPDATE LieferKopf SET Kunde='Schule Süd'"));
  drucken(1);
  QStringList kunden = definiert("DefineReportVariable", QStringLiteral("Kunde"));
  kunden.removeDuplicates();
  EXPECT_EQ(kunden, QStringList({"Bücherei Nord"}));
  // Four definitions, all with the stored first sample record.
  EXPECT_EQ(definiert("DefineReportField", QStringLiteral("Artikel")), QStringList(4, QStringLiteral("Ringbuch")));
}

// The default templates on the real control: whatever the type declares reaches the page, and
// the designer shows the stored samples under the type's name.
class clsDruckAllgemeinVorlagen : public clsDruckAllgemeinTest {
 protected:
  // Runs before SetUp, so the real control is used.
  clsDruckAllgemeinVorlagen() { echteSteuerung = true; }
};

TEST_F(clsDruckAllgemeinVorlagen, ListAndLabelsToPdfAndTheDesigner) {
  deklarieren();
  const QString formulare = vorlagenEintragen();
  // Loaded print window, used for both templates.
  const auto fenster = GeladenesDruckfenster();
  for (const short vorlage : {1, 2}) {
    rufe(*druck, "SetDruckerOptionen", {std::int16_t(kTyp), std::int16_t(vorlage)});
    rufe(*druck, "KopfDaten", {vb::Variant(satz("SELECT * FROM LieferKopf"))}, CallKind::Set);
    rufe(*druck, "DetailDaten", {vb::Variant(satz("SELECT * FROM LieferPos ORDER BY Pos"))}, CallKind::Set);
    const QString pdf = temp.file(QStringLiteral("Formular%1.pdf").arg(vorlage));
    // A separate PDF per template, so the second run cannot read the first one's pages.
    fenster->let_PDFArchivDatei(pdf);
    fenster->StartPrintAllgemein(4);
    // Pages joined with form feeds so the texts can be searched as one.
    const QString text = testsupport::pdfSeiten(pdf).join(QLatin1Char('\f'));
    for (const char* teil : {"Kunde: Bücherei Nord", "Datum: 08.12.2026", "Artikel: Ringbuch", "Artikel: Globus",
                             "Bemerkung: Kante bestoßen"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << qPrintable(text);
    // DatenEOF is defined for the template but must never be printed.
    EXPECT_FALSE(text.contains(QStringLiteral("DatenEOF"))) << qPrintable(text);
    // Labels: one per record, each with the head too.
    if (vorlage == 2) EXPECT_EQ(text.count(QStringLiteral("Kunde: Bücherei Nord")), 3);
  }
  EXPECT_TRUE(dialogs->shown().isEmpty()) << qPrintable(dialogs->shown().value(0).text);

  QString titel;
  QStringList werte;
  // The designer window is answered by reading its title and, for each row of valueList, column 0
  // and column 3 as name=value, then rejected.
  dialogs->answerWindow([&](QDialog& d) {
    titel = d.windowTitle();
    const auto* liste = d.findChild<QTreeWidget*>(QStringLiteral("valueList"));
    for (int i = 0; liste && i < liste->topLevelItemCount(); ++i)
      werte << liste->topLevelItem(i)->text(0) + QLatin1Char('=') + liste->topLevelItem(i)->text(3);
    return int(QDialog::Rejected);
  });
  rufe(*druck, "OpenDesign", {kTyp, formulare + QStringLiteral("Formularliste.lst")});
  // Zero pending answers shows that the designer window really opened.
  EXPECT_EQ(dialogs->pendingAnswers(), 0);
  EXPECT_TRUE(titel.contains(QStringLiteral("Lieferschein"))) << qPrintable(titel);
  for (const char* wert : {"Kunde=Bücherei Nord", "Artikel=Ringbuch", "Exemplar=0", "DatenEOF=1"})
    EXPECT_TRUE(werte.contains(QString::fromUtf8(wert))) << wert << " in " << qPrintable(werte.join(QLatin1Char(' ')));
}

// LLPrintDokument prints through the report control onto the default printer, from its own tray; a
// refusing queue or a full disk fails the job with the reason, and nothing cut reaches the queue.
class clsDruckAllgemeinDirekt : public clsDruckAllgemeinTest {
 protected:
  clsDruckAllgemeinDirekt() { echteSteuerung = true; }
};

TEST_F(clsDruckAllgemeinDirekt, PrintsFromTheQueuesTrayOrFailsTheJobWithTheReason) {
  // Skips the test when no private CUPS daemon can be started.
  SKRIVANT_REQUIRE_TOOL(testsupport::PrivateCupsd::installed(), testsupport::PrivateCupsd::notInstalledMessage());
  const QString kQueue = QStringLiteral("Laser");
  testsupport::PrivateCupsd cupsd;
  // A private daemon with a PCL queue that is the default and whose default input slot is Tray3.
  ASSERT_TRUE(cupsd.start() && cupsd.addPclQueue(kQueue) && cupsd.run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), kQueue}) &&
              cupsd.run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kQueue, QStringLiteral("-o"), QStringLiteral("InputSlot-default=Tray3")}))
      << cupsd.failure();
  // Kept alive across all cases below.
  const testsupport::CupsDruckweg druckweg;
  deklarieren();
  vorlagenEintragen();
  // Three cases in order: a normal print, a queue that refuses jobs, then the queue accepting
  // again while files are limited to 4096 bytes.
  const std::tuple<const char*, rlim_t, const char*> faelle[] = {
      {nullptr, RLIM_INFINITY, nullptr},
      {"cupsreject", RLIM_INFINITY, "Der Druckauftrag konnte nicht abgeschlossen werden: Drucker 'Laser': der Drucker nimmt keine Aufträge an"},
      {"cupsaccept", 4096, "der Datenträger ist voll"}};
  for (const auto& [queueVorher, dateigrenze, meldung] : faelle) {
    // The command runs before the case's print; cupsaccept in the third case undoes the cupsreject
    // of the second.
    ASSERT_TRUE(!queueVorher || cupsd.run(QString::fromLatin1(queueVorher), {kQueue})) << cupsd.failure();
    // Counted first so only a dialog raised by this print is read.
    const auto gezeigt = dialogs->shown().size();
    testsupport::mitDateigrenze(dateigrenze, [&] { drucken(1); });
    const QString text = dialogs->shown().size() > gezeigt ? dialogs->shown().last().text : QString();
    // Exit code 1 exactly when a message is expected, otherwise 0.
    EXPECT_EQ(vb::CLng(rufe(*druck, "GetExitCode")), meldung ? 1 : 0);
    // A failure's text must both appear in a dialog and be in the log; a success shows no dialog.
    EXPECT_TRUE(meldung ? text.contains(QString::fromUtf8(meldung)) && protokoll().contains(text) : text.isEmpty()) << qPrintable(text);
  }
  const auto jobs = cupsd.takeJobs(kQueue);
  // Only the first print's job reached the queue; the refused and the size-limited prints left
  // nothing there.
  ASSERT_TRUE(jobs && jobs->size() == 1) << cupsd.failure();
  // The job asks for Tray3, the queue's default slot.
  EXPECT_TRUE(jobs->at(0).output.contains(cupsd.trayEscape(kQueue, QStringLiteral("Tray3"))));
}

}  // namespace
