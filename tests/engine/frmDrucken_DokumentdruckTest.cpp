// The document print on the recording report control, with real SQLite files: the hand-over
// database next to its SYSTEM.MDW, and the form and settings database of the host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "engine/clsDruckerSchacht.h"
#include "engine/modFormate.h"
#include "platform/automation/LateBinding.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/printing/CurrentPrinter.h"
#include "platform/printing/PrintDocument.h"
#include "platform/printing/RecordingPrintDocument.h"
#include "platform/report/PrintBox.h"
#include "platform/report/ReportControl.h"
#include "platform/report/StorageFile.h"
#include "schema/HostSchema.h"
#include "tests/engine/DruckausgabeSupport.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/DruckFensterFixture.h"

namespace {

// Drives frmDrucken::StartPrint through PruefSteuerung, which records every report-control call
// and can run a hook before StartPrintJob, PrintFields and EndPrint. Each test works on real
// SQLite files: a form and settings database registered as SQL group 6, and a hand-over database
// built by the host schema beside an empty SYSTEM.MDW. The tests read the recorded call strings
// back through werte, felder and variablen to see what each pass defined and in which order. SetUp
// must assign ll before the base SetUp and must prepare the window last. A derived fixture repeats
// some jobs on the real ReportControl and checks the storage files left in the temp folder.
constexpr short kStatus = 1;
// The message a job shows when the hand-over table has no rows, in both the preview and the print
// fixture.
const QString kKeineDaten = QStringLiteral("Keine Druckdaten vorhanden!");

// The recording control, with a hook that runs before some of its operations (it may look at the
// window or throw, as a broken back end would).
class PruefSteuerung : public report::RecordingReportControl {
 public:
  // Empty means no hook. Otherwise it gets the operation name before the recording base runs, so a
  // throw here stops the base from recording that call.
  std::function<void(const QString&)> vorAufruf;

  int StartPrintJob(int projectType, QString& file, int flags) override {
    hook(QStringLiteral("StartPrintJob"));
    return RecordingReportControl::StartPrintJob(projectType, file, flags);
  }
  int PrintFields() override {
    hook(QStringLiteral("PrintFields"));
    return RecordingReportControl::PrintFields();
  }
  int EndPrint(int flags) override {
    hook(QStringLiteral("EndPrint"));
    return RecordingReportControl::EndPrint(flags);
  }

 private:
  // Tests the function for emptiness first, because calling an empty std::function would throw
  // bad_function_call.
  void hook(const QString& op) {
    if (vorAufruf) vorAufruf(op);
  }
};

// The contents every definition of `name` gave, in order ("DefineReportField" or "...Variable").
QStringList werte(const QStringList& calls, const QString& op, const QString& name) {
  // Matches one recorded call such as DefineReportVariable("AnzahlSeiten", "2", 0x…) and captures
  // "2". The name is escaped so that regex metacharacters in it match literally. The greedy group
  // takes everything up to the last quote-comma, so values that contain quotes still match whole.
  const QRegularExpression re(QStringLiteral("^%1\\(\"%2\", \"(.*)\", 0x[0-9A-F]+\\)$")
                                  .arg(op, QRegularExpression::escape(name)));
  QStringList out;
  for (const QString& c : calls) {
    const auto m = re.match(c);
    // The recording doubles quotes inside a value, so "" is turned back into a single quote before
    // the value is kept.
    if (m.hasMatch()) out << m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  }
  return out;
}

// The distinct values of a list, in the order first seen.
QStringList verschiedene(QStringList liste) {
  // removeDuplicates keeps each first occurrence, so tests can compare the set of values no matter
  // how many passes defined them.
  liste.removeDuplicates();
  return liste;
}

class frmDruckenDokumentdruck : public testsupport::DruckFensterFixture {
 protected:
  void SetUp() override {
    // The tests hook through steuerung and read calls through ll, so ll must be this same object
    // before the base SetUp runs.
    ll = steuerung;
    DruckFensterFixture::SetUp();
    printing::setPrintDocument(druck);
    printing::setCurrentPrinter(QString());

    vorlage = temp.write(QStringLiteral("Rechnung.lst"), "{}");
    // Form status 1, number 1: report type 2, the empty template written just above, and one copy.
    db.addForm(kStatus, 1, QStringLiteral("BerichtArt, Formatdatei, AnzahlKopien"), QStringLiteral("2, '%1', 1").arg(vorlage));
    einstellungen = oeffnen(db.dir().file(QStringLiteral("Formulare.mdb")));
    // The window's settings are read from this connection; einstellung below writes to the same
    // Formulare.mdb.
    GetGlobalConnectList()->set_SQLGruppe_Connection(6, vb::Variant(einstellungen));

    uebergabe = temp.file(QStringLiteral("Uebergabe.mdb"));
    QString fehler;
    ASSERT_TRUE(schema::createHostDatabase(uebergabe, &fehler)) << fehler.toStdString();
    // An empty SYSTEM.MDW must sit beside the hand-over file;
    // AMissingSystemDatabaseIsReportedAndTheJobFails removes it and expects the job to fail.
    temp.write(QStringLiteral("SYSTEM.MDW"), "");
    hand = oeffnen(uebergabe);
    // Runs last, after the hand-over file exists, because it hands that path to the window.
    vorbereiten(*fenster);
  }

  void TearDown() override {
    DruckFensterFixture::TearDown();
    // Runs after the base TearDown. The amount format is reset because some tests set it, and
    // otherwise it would carry over to later tests.
    printing::setPrintDocument(nullptr);
    SetBetraegeFormat(QString());
  }

  static std::shared_ptr<data::Connection> oeffnen(const QString& datei) {
    auto con = std::make_shared<data::Connection>();
    con->let_Provider(QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    // connectionValue is used on the path; the test with a semicolon in the folder name depends on
    // the path not being split into another connection key.
    con->Open(QStringLiteral("Data Source=") + data::connectionValue(datei));
    return con;
  }

  // What a host does before it prints: form, hand-over file, fresh caller variables.
  void vorbereiten(frmDrucken& f) const {
    // The host's order: printer options for the form, the hand-over file, Init, then the PDF path.
    // Tests that change the form row call this again so the window reads the row anew.
    f.SetDruckerOptionen(kStatus, 1);
    f.let_Uebergabedatei(uebergabe);
    f.Init();
    f.let_PDFArchivDatei(temp.file(QStringLiteral("Archiv.pdf")));
  }

  // A job writes a setting it does not find with its default, so a setting replaces its rows.
  void einstellung(const QString& name, const QString& wert) const {
    // Deleting first leaves exactly one row per name, so a later setting replaces an earlier one
    // instead of sitting beside it.
    db.exec(QStringLiteral("DELETE FROM Vorgaben WHERE FeldName = '%1'").arg(name));
    db.exec(QStringLiteral("INSERT INTO Vorgaben (FeldName, Wert) VALUES ('%1', '%2')").arg(name, wert));
  }

  // A position row of the hand-over table.
  void position(const QString& nr, double menge, double ep, int mwstArt = 1) const {
    // mwstArt defaults to 1. The sum tests use 1 and 2 to tell the full-rate amount from the
    // half-rate one.
    hand->Execute(QStringLiteral("INSERT INTO PrintInputTabelle (Feld1, Bezeichnung, Menge, EP, MWSTArt, RabattFähig) "
                                 "VALUES ('%1', 'Artikel %1', %2, %3, %4, 0)")
                      .arg(nr)
                      .arg(menge)
                      .arg(ep)
                      .arg(mwstArt));
  }

  QStringList calls() const { return ll->calls(); }
  QStringList felder(const QString& name) const { return werte(calls(), QStringLiteral("DefineReportField"), name); }
  QStringList variablen(const QString& name) const {
    return werte(calls(), QStringLiteral("DefineReportVariable"), name);
  }
  // The positions printed, in order (the empty row set defines the field empty).
  QStringList positionen() const {
    // Every Position definition in call order across all passes, including the empty ones.
    QStringList out = felder(QStringLiteral("Position"));
    out.removeAll(QString());
    return out;
  }
  QStringList meldungen() const {
    QStringList out;
    for (const auto& m : dialogs->messageBoxes()) out << m.text;
    return out;
  }

  // Built at construction so SetUp can hand it to ll before the base fixture starts.
  std::shared_ptr<PruefSteuerung> steuerung = std::make_shared<PruefSteuerung>();
  enginetest::FakeCatalogue katalog;
  enginetest::FormDatabase db;
  // Counts the documents really sent to output; copies made at output appear here as separate
  // documents.
  std::shared_ptr<printing::RecordingPrintDocument> druck = std::make_shared<printing::RecordingPrintDocument>();
  std::shared_ptr<data::Connection> einstellungen;
  std::shared_ptr<data::Connection> hand;
  QString vorlage;
  QString uebergabe;
};

// ---- mode check ----

TEST_F(frmDruckenDokumentdruck, InvalidModesShowTheMessageAndChangeNothing) {
  position(QStringLiteral("01"), 1, 1);
  // 0 and 5 lie outside the accepted modes, and -1 checks a negative value.
  for (short modus : {0, 5, -1}) {
    ll->clearCalls();
    fenster->StartPrint(modus);
    EXPECT_FALSE(fenster->Running()) << modus;
    // The mode is checked before anything else, so the current mode stays at its initial 0 and the
    // control is never called.
    EXPECT_EQ(fenster->AktAusgabeModus, 0) << modus;
    EXPECT_TRUE(calls().isEmpty()) << modus;
  }
  const auto boxen = dialogs->messageBoxes();
  ASSERT_EQ(boxen.size(), 3);
  for (const auto& b : boxen) {
    EXPECT_EQ(b.text, QStringLiteral("Ungültiger Aufruf von StartPrint. 'AusgabeModus' enthält ungültigen Wert"));
    EXPECT_EQ(b.style, ui::vbOKOnly);
  }
}

TEST_F(frmDruckenDokumentdruck, AnInvalidModeDuringAJobLeavesItRunning) {
  position(QStringLiteral("01"), 1, 1);
  QList<bool> laufend;
  // Fires only at the first EndPrint (laufend is still empty then), which is while the job runs.
  // There it issues an invalid StartPrint(0) and notes whether the job is still running.
  steuerung->vorAufruf = [&](const QString& op) {
    if (op != QLatin1String("EndPrint") || !laufend.isEmpty()) return;
    fenster->StartPrint(0);
    laufend << fenster->Running();
  };
  fenster->StartPrint(2);
  // The rejected call shows its message but neither stops the running job nor changes its mode 2.
  EXPECT_EQ(laufend, QList<bool>{true});
  EXPECT_EQ(fenster->AktAusgabeModus, 2);
  EXPECT_EQ(meldungen(),
            QStringList({QStringLiteral("Ungültiger Aufruf von StartPrint. 'AusgabeModus' enthält ungültigen Wert")}));
  EXPECT_FALSE(fenster->Running());
}

// ---- the job's frame ----

TEST_F(frmDruckenDokumentdruck, RunningIsTrueWhileTheJobRunsAndFalseAfterIt) {
  position(QStringLiteral("01"), 1, 1);
  QList<bool> laufend;
  steuerung->vorAufruf = [&](const QString& op) {
    if (op == QLatin1String("EndPrint")) laufend << fenster->Running();
  };
  fenster->StartPrint(2);
  // One EndPrint per pass, counting and real, and the job is running at both.
  EXPECT_EQ(laufend, (QList<bool>{true, true}));
  EXPECT_FALSE(fenster->Running());
  EXPECT_EQ(fenster->AktAusgabeModus, 2);
  EXPECT_FALSE(fenster->ExitCode());
}

TEST_F(frmDruckenDokumentdruck, EveryExemplarHasACountingPassIntoStorageAndARealPass) {
  position(QStringLiteral("01"), 1, 1);
  // Mode 1 is the preview: the counting pass starts with StartPrintJob, the real pass with
  // StartPrintJobWithBox, and each pass ends with EndPrint.
  fenster->StartPrint(1);
  EXPECT_EQ(ll->callsOf(QStringLiteral("StartPrintJob")),
            QStringList({QStringLiteral("StartPrintJob(2, \"%1\", 0x200)").arg(vorlage)}));
  EXPECT_EQ(ll->callsOf(QStringLiteral("StartPrintJobWithBox")).size(), 1);
  EXPECT_EQ(ll->callsOf(QStringLiteral("EndPrint")).size(), 2);
  EXPECT_EQ(ll->callsOf(QStringLiteral("ShowPreview")).size(), 1);
  // The first option the window sets carries the application title.
  EXPECT_EQ(ll->callsOf(QStringLiteral("SetOptionString")).first(),
            QStringLiteral("SetOptionString(3, \"%1\")").arg(fenster->ApplicationTitel()));
}

TEST_F(frmDruckenDokumentdruck, ThePageCountOfTheFirstPassIsPrintedInTheSecond) {
  position(QStringLiteral("01"), 1, 1);
  // The recording control reports 2 pages for the storage written by the counting pass.
  steuerung->setStatus(QStringLiteral("StoragePageCount"), 2);
  fenster->StartPrint(4);
  const QStringList seiten = variablen(QStringLiteral("AnzahlSeiten"));
  ASSERT_EQ(seiten.size(), 4);  // before and after each print start
  // The counting pass defines AnzahlSeiten as 0 before and after its print start; the real pass
  // then defines the 2 pages found, which also end up in Seitenzahl.
  EXPECT_EQ(seiten, QStringList({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("2")}));
  EXPECT_EQ(fenster->Seitenzahl, 2);
}

TEST_F(frmDruckenDokumentdruck, AFormWithoutTemplateFileLetsTheUserPickOne) {
  // An empty template path in the form row; vorbereiten makes the window read the row again.
  db.exec(QStringLiteral("UPDATE Auftrag_Formular_Neu SET Formatdatei = ''"));
  vorbereiten(*fenster);
  const QString gewaehlt = temp.write(QStringLiteral("Gewaehlt.lst"), "{}");
  // The file the recording control returns from its file dialog; the job then starts with that
  // file.
  ll->setSelectedFile(gewaehlt);
  position(QStringLiteral("01"), 1, 1);
  fenster->StartPrint(2);
  EXPECT_EQ(ll->callsOf(QStringLiteral("SelectFileDialog")), QStringList({QStringLiteral("SelectFileDialog(0, 2, \"\")")}));
  EXPECT_EQ(ll->callsOf(QStringLiteral("StartPrintJob")).first(),
            QStringLiteral("StartPrintJob(2, \"%1\", 0x200)").arg(gewaehlt));
}

TEST_F(frmDruckenDokumentdruck, FoldMarksFollowTheSetting) {
  position(QStringLiteral("01"), 1, 1);
  fenster->StartPrint(4);
  // Falzstriche is not set yet, so the first job uses 0.
  EXPECT_EQ(variablen(QStringLiteral("Falzstrich")).first(), QStringLiteral("0"));
  einstellung(QStringLiteral("Falzstriche"), QStringLiteral("1"));
  ll->clearCalls();
  fenster->StartPrint(4);
  // After the setting is 1, every definition in both passes is 1.
  EXPECT_EQ(verschiedene(variablen(QStringLiteral("Falzstrich"))), QStringList({QStringLiteral("1")}));
}

// ---- exemplars and copies ----

TEST_F(frmDruckenDokumentdruck, CopiesWithDuplicateNotePrintOneExemplarEachWithOneCopy) {
  // With the duplicate note on, 3 copies become 3 exemplars (Exemplar 0, 1, 2). Each exemplar has
  // a counting and a real pass, so 3 × 2 = 6 StartPrintJob calls, and AnzahlKopien drops to 1.
  einstellung(QStringLiteral("Duplikatsvermerk"), QStringLiteral("1"));
  position(QStringLiteral("01"), 1, 1);
  steuerung->setStatus(QStringLiteral("StoragePageCount"), 1);
  fenster->let_AnzahlKopien(3);
  fenster->StartPrint(2);

  EXPECT_EQ(ll->callsOf(QStringLiteral("StartPrintJob")).size(), 6);
  EXPECT_EQ(verschiedene(variablen(QStringLiteral("Exemplar"))), QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_TRUE(fenster->DuplikatModus);
  EXPECT_EQ(fenster->AnzahlKopien(), 1);
  // Three print documents of one copy each.
  EXPECT_EQ(druck->documents().size(), 3);
  // One DeletePreviewFiles per exemplar.
  EXPECT_EQ(ll->callsOf(QStringLiteral("DeletePreviewFiles")).size(), 3);
}

TEST_F(frmDruckenDokumentdruck, PreviewAndPdfShowOneExemplarWhateverTheDuplicateNote) {
  einstellung(QStringLiteral("Duplikatsvermerk"), QStringLiteral("1"));
  position(QStringLiteral("01"), 1, 1);
  fenster->let_PDFArchivDatei(temp.file(QStringLiteral("R1.pdf")));
  // Preview (1) and PDF (4) both run one counting and one real pass for exemplar 0 only, although
  // 3 copies and the duplicate note are set.
  for (short modus : {1, 4}) {
    ll->clearCalls();
    fenster->let_AnzahlKopien(3);
    fenster->StartPrint(modus);
    EXPECT_EQ(ll->callsOf(QStringLiteral("EndPrint")).size(), 2) << modus;
    EXPECT_EQ(verschiedene(variablen(QStringLiteral("Exemplar"))), QStringList({QStringLiteral("0")})) << modus;
  }
}

TEST_F(frmDruckenDokumentdruck, CopiesWithoutDuplicateNoteAreMadeAtOutput) {
  // Without the note the 3 copies share one job of two passes with Exemplar 0, and the 3 print
  // documents come from output copies. AnzahlKopien stays 3, and only one DeletePreviewFiles is
  // called.
  einstellung(QStringLiteral("Duplikatsvermerk"), QStringLiteral("0"));
  position(QStringLiteral("01"), 1, 1);
  steuerung->setStatus(QStringLiteral("StoragePageCount"), 1);
  fenster->let_AnzahlKopien(3);
  fenster->StartPrint(2);

  EXPECT_EQ(ll->callsOf(QStringLiteral("StartPrintJob")).size(), 2);
  EXPECT_FALSE(fenster->DuplikatModus);
  EXPECT_EQ(verschiedene(variablen(QStringLiteral("Exemplar"))), QStringList({QStringLiteral("0")}));
  EXPECT_EQ(fenster->AnzahlKopien(), 3);
  EXPECT_EQ(druck->documents().size(), 3);
  EXPECT_EQ(ll->callsOf(QStringLiteral("DeletePreviewFiles")).size(), 1);
}

// ---- rows ----

TEST_F(frmDruckenDokumentdruck, AnEmptyTableIsAFailedJobToldOnceThatPrintsNothing) {
  // Even with 2 copies and the duplicate note, the empty table gives exactly one message and no
  // pass reaches PrintFields or EndPrint.
  einstellung(QStringLiteral("Duplikatsvermerk"), QStringLiteral("1"));
  fenster->let_AnzahlKopien(2);
  fenster->StartPrint(2);
  EXPECT_EQ(meldungen(), QStringList({kKeineDaten}));
  for (const auto& b : dialogs->messageBoxes()) EXPECT_EQ(b.style, ui::vbOKOnly | ui::vbInformation);
  EXPECT_TRUE(ll->callsOf(QStringLiteral("PrintFields")).isEmpty());
  EXPECT_TRUE(ll->callsOf(QStringLiteral("EndPrint")).isEmpty());
  EXPECT_TRUE(ll->callsOf(QStringLiteral("DeletePreviewFiles")).isEmpty());
  EXPECT_FALSE(fenster->Running());
  EXPECT_EQ(fenster->ExitCode(), 1);
}

TEST_F(frmDruckenDokumentdruck, KRowsGiveKPlusOneProgressStepsTheFirstForTheOpeningText) {
  // With 3 rows there are 3 + 1 = 4 steps per pass, so the box shows 25, 50, 75 and 100, once in
  // the counting pass and once in the real pass.
  for (const char* nr : {"01", "02", "03"}) position(QString::fromLatin1(nr), 1, 1);
  fenster->let_VorText(QStringLiteral("Sehr geehrte Damen und Herren"));
  fenster->StartPrint(4);

  QStringList schritte;
  for (const QString& c : ll->callsOf(QStringLiteral("SetBoxText"))) schritte << c;
  const QStringList einDurchgang = {QStringLiteral("SetBoxText(\"Druckausgabe\", 25)"),
                                    QStringLiteral("SetBoxText(\"Druckausgabe\", 50)"),
                                    QStringLiteral("SetBoxText(\"Druckausgabe\", 75)"),
                                    QStringLiteral("SetBoxText(\"Druckausgabe\", 100)")};
  EXPECT_EQ(schritte, einDurchgang + einDurchgang);

  // The opening text is printed at the first step, before any row.
  const QStringList c = calls();
  const qsizetype vortext = c.indexOf(QStringLiteral("DefineReportField(\"Vortext\", \"Sehr geehrte Damen und Herren\", 0x10000000)"));
  const qsizetype erste = c.indexOf(QStringLiteral("DefineReportField(\"Position\", \"01\", 0x10000000)"));
  ASSERT_GE(vortext, 0);
  ASSERT_GE(erste, 0);
  // Vortext falls between step 25 and step 50, and the first row comes only after step 50.
  EXPECT_LT(c.indexOf(einDurchgang.first()), vortext);
  EXPECT_LT(vortext, c.indexOf(einDurchgang.at(1)));
  EXPECT_LT(c.indexOf(einDurchgang.at(1)), erste);
  EXPECT_EQ(positionen(), QStringList({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                       QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
}

TEST_F(frmDruckenDokumentdruck, RowsComeInLongKeyOrder) {
  // Inserted as B, C, A; only the first pass's three rows are checked, and they keep the insertion
  // order rather than sorting by Feld1.
  position(QStringLiteral("B"), 1, 1);
  position(QStringLiteral("C"), 1, 1);
  position(QStringLiteral("A"), 1, 1);
  fenster->StartPrint(4);
  EXPECT_EQ(positionen().mid(0, 3), QStringList({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
}

TEST_F(frmDruckenDokumentdruck, APresetRecordSetIsPrintedInItsOwnOrder) {
  position(QStringLiteral("B"), 1, 1);
  position(QStringLiteral("C"), 1, 1);
  position(QStringLiteral("A"), 1, 1);
  // The host's own recordset, sorted by Feld1 and left on its last row; the window must still
  // start each pass from its first row.
  auto eigene = std::make_shared<data::Recordset>();
  eigene->Open(QStringLiteral("SELECT * FROM PrintInputTabelle ORDER BY Feld1"), vb::Variant(hand), data::adOpenDynamic,
               data::adLockOptimistic);
  eigene->MoveLast();
  fenster->objRsPrintInput = eigene;
  fenster->StartPrint(4);
  // Asked again for each pass: from its first row, in its order.
  EXPECT_EQ(positionen(), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                       QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

// Rows changed between the passes of one job (another workstation writing a shared file) are not
// printed: the real pass prints the rows the counting pass paged.
TEST_F(frmDruckenDokumentdruck, RowsTheHostAddsBetweenDocumentsArePrintedNotThoseChangedBetweenPasses) {
  position(QStringLiteral("01"), 1, 1);
  // The first job prints 01. The table then holds only 02 for the second job.
  fenster->StartPrint(4);
  hand->Execute(QStringLiteral("DELETE FROM PrintInputTabelle"));
  position(QStringLiteral("02"), 1, 1);
  ll->clearCalls();
  // After the counting pass another file is renamed over the hand-over file, as a restore or
  // another workstation's write does.
  bool ersetzt = false;
  steuerung->vorAufruf = [&](const QString& op) {
    // std::exchange makes this run only at the first EndPrint, the end of the counting pass.
    if (op != QLatin1String("EndPrint") || std::exchange(ersetzt, true)) return;
    const QString neu = uebergabe + QStringLiteral(".neu");
    ASSERT_TRUE(QFile::copy(uebergabe, neu));
    // The copy gets '9' appended to every Feld1, so a real pass that read the replaced file would
    // print 029.
    oeffnen(neu)->Execute(QStringLiteral("UPDATE PrintInputTabelle SET Feld1 = Feld1 || '9'"));
    ASSERT_EQ(std::rename(QFile::encodeName(neu).constData(), QFile::encodeName(uebergabe).constData()), 0);
  };
  fenster->StartPrint(4);
  // Both passes print 02: the row the counting pass paged.
  EXPECT_EQ(positionen(), QStringList({QStringLiteral("02"), QStringLiteral("02")}));
}

// ---- sums and closing texts ----

TEST_F(frmDruckenDokumentdruck, SumsStartFromZeroInEveryPass) {
  // Row 01: 2 × 10 = 20 at type 1. Row 02: 1 × 5 = 5 at type 2.
  position(QStringLiteral("01"), 2, 10);
  position(QStringLiteral("02"), 1, 5, 2);
  // Stale values in the sum arrays that the job must clear before it counts.
  fenster->dblMWSTBetrag[1] = 99;
  fenster->dblRechnungsbetrag[3] = 7;
  fenster->StartPrint(4);
  // Two passes over the same rows count them once; nothing of before is left.
  EXPECT_DOUBLE_EQ(fenster->Rechnungsbetrag_voll(), 20);
  EXPECT_DOUBLE_EQ(fenster->Rechnungsbetrag_halb(), 5);
  EXPECT_DOUBLE_EQ(fenster->Rechnungsbetrag_ohne(), 0);
  EXPECT_DOUBLE_EQ(fenster->MWSTBetrag_voll(), 0);
}

TEST_F(frmDruckenDokumentdruck, ADocumentWithoutRowsLeavesNoSumsOfTheOneBefore) {
  position(QStringLiteral("01"), 2, 10);
  fenster->StartPrint(4);
  ASSERT_DOUBLE_EQ(fenster->Rechnungsbetrag_voll(), 20);
  // The second job has no rows to walk, so the full amount must fall back to 0 instead of keeping
  // 20.
  hand->Execute(QStringLiteral("DELETE FROM PrintInputTabelle"));
  fenster->StartPrint(4);
  EXPECT_DOUBLE_EQ(fenster->Rechnungsbetrag_voll(), 0);
}

// The opening text is printed before the rows are walked: the real pass fills its amounts from
// the figures of the counting pass, the same the closing texts show.
TEST_F(frmDruckenDokumentdruck, OpeningTextShowsTheAmountsTheCountingPassFound) {
  // With the format, 20 + 5 = 25 shows as 25,00 in both the opening and the closing text.
  SetBetraegeFormat(QStringLiteral("#,##0.00"));
  position(QStringLiteral("01"), 2, 10);
  position(QStringLiteral("02"), 1, 5, 2);
  fenster->AddAbschluss(QStringLiteral("Brutto"), QStringLiteral("Gesamtbetrag"), false);
  fenster->let_VorText(QStringLiteral("Wir berechnen Ihnen <RechBetrag> €."));
  fenster->let_SchlussText(QStringLiteral("Summe <RechBetrag> €"));
  fenster->StartPrint(4);
  // Only the Vortext definitions that contain the filled text. The last one, from the real pass,
  // must show the counting pass's total.
  const QStringList vortexte = verschiedene(felder(QStringLiteral("Vortext")).filter(QStringLiteral("berechnen")));
  ASSERT_FALSE(vortexte.isEmpty());
  EXPECT_EQ(vortexte.last(), QStringLiteral("Wir berechnen Ihnen 25,00 €."));
  EXPECT_EQ(felder(QStringLiteral("Schlusstext")).last(), QStringLiteral("Summe 25,00 €"));
  // The walk of the real pass still starts from zero.
  EXPECT_DOUBLE_EQ(fenster->Rechnungsbetrag(), 25);
}

TEST_F(frmDruckenDokumentdruck, ClosingTextsGetTheEndAmountAndItsValueInMarks) {
  SetBetraegeFormat(QStringLiteral("#,##0.00"));
  // 2 × 500 + 1 × 34.5 = 1034.50, formatted as 1.034,50.
  position(QStringLiteral("01"), 2, 500);
  position(QStringLiteral("02"), 1, 34.5);
  fenster->AddAbschluss(QStringLiteral("Brutto"), QStringLiteral("Gesamtbetrag"), false);
  fenster->let_Druckwaehrung(QStringLiteral("EUR"));
  fenster->let_SchlussText(QStringLiteral("Zu zahlen: <EndBetrag> (<altwährbetrag>), <EndBetrag>"));
  fenster->let_ZahlText(QStringLiteral("Zahlbar <AltWährBetrag>"));
  fenster->StartPrint(4);

  // 1.034,50 EUR at 1,95583 DEM each.
  EXPECT_EQ(fenster->strEndBetrag, QStringLiteral("1.034,50"));
  // Every placeholder is filled, whatever its case. 1034.50 × 1.95583 ≈ 2023.306, which rounds to
  // 2.023,31 DEM.
  EXPECT_EQ(felder(QStringLiteral("Schlusstext")).last(),
            QStringLiteral("Zu zahlen: 1.034,50 EUR (2.023,31 DEM), 1.034,50 EUR"));
  EXPECT_EQ(felder(QStringLiteral("Zahltext")).last(), QStringLiteral("Zahlbar 2.023,31 DEM"));
  EXPECT_EQ(felder(QStringLiteral("ÜbertragUnterdrücken")).last(), QStringLiteral("Ja"));
}

TEST_F(frmDruckenDokumentdruck, InMarksTheOtherAmountIsInEuro) {
  SetBetraegeFormat(QStringLiteral("#,##0.00"));
  // 195.583 shows as 195,58 DM, and 195.583 / 1.95583 = 100, which is 100,00 EUR.
  position(QStringLiteral("01"), 1, 195.583);
  fenster->AddAbschluss(QStringLiteral("Netto"), QStringLiteral("Summe"), false);
  fenster->let_Druckwaehrung(QStringLiteral("DM"));
  fenster->let_SchlussText(QStringLiteral("<EndBetrag> = <AltWährBetrag>"));
  fenster->StartPrint(4);
  EXPECT_EQ(felder(QStringLiteral("Schlusstext")).last(), QStringLiteral("195,58 DM = 100,00 EUR"));
}

TEST_F(frmDruckenDokumentdruck, AnotherCurrencyLeavesTheOldCurrencyPlaceholder) {
  // No amount format is set here, so 10 prints as 10. For CHF the old-currency placeholder is left
  // as written.
  position(QStringLiteral("01"), 1, 10);
  fenster->AddAbschluss(QStringLiteral("Brutto"), QStringLiteral("Summe"), false);
  fenster->let_Druckwaehrung(QStringLiteral("CHF"));
  fenster->let_SchlussText(QStringLiteral("<EndBetrag> <AltWährBetrag>"));
  fenster->StartPrint(4);
  EXPECT_EQ(felder(QStringLiteral("Schlusstext")).last(), QStringLiteral("10 CHF <AltWährBetrag>"));
}

TEST_F(frmDruckenDokumentdruck, TheFormsGeneralClosingTextFollowsOnANewLine) {
  // The window must read the form row again after this update, hence vorbereiten.
  db.exec(QStringLiteral("UPDATE Auftrag_Formular_Neu SET AllgemeinSchlussText = 'Es gelten unsere AGB. <EndBetrag>'"));
  vorbereiten(*fenster);
  position(QStringLiteral("01"), 1, 10);
  fenster->AddAbschluss(QStringLiteral("Brutto"), QStringLiteral("Summe"), false);
  fenster->let_Druckwaehrung(QStringLiteral("EUR"));
  fenster->let_SchlussText(QStringLiteral("Danke."));
  fenster->StartPrint(4);
  // The form's text follows the caller's text after a carriage return, and its own placeholder is
  // filled too.
  EXPECT_EQ(felder(QStringLiteral("Schlusstext")).last(), QStringLiteral("Danke.\rEs gelten unsere AGB. 10 EUR"));
}

TEST_F(frmDruckenDokumentdruck, AFormWithoutGeneralClosingTextAddsNoLine) {
  position(QStringLiteral("01"), 1, 10);
  fenster->let_SchlussText(QStringLiteral("Danke."));
  fenster->StartPrint(4);
  EXPECT_EQ(felder(QStringLiteral("Schlusstext")).last(), QStringLiteral("Danke."));
}

TEST_F(frmDruckenDokumentdruck, TheClosingTextRowRepeatsNothingOfTheRowBefore) {
  position(QStringLiteral("01"), 1, 10);
  fenster->AddAbschluss(QStringLiteral("Brutto"), QStringLiteral("Gesamtbetrag"), false);
  fenster->let_SchlussText(QStringLiteral("Danke."));
  fenster->StartPrint(4);
  // The values at the closing text row are the last ones defined.
  EXPECT_EQ(ll->field(QStringLiteral("Schlusstext")), QStringLiteral("Danke."));
  EXPECT_EQ(ll->field(QStringLiteral("Zeilentyp")), QString());
  EXPECT_EQ(ll->field(QStringLiteral("Bezeichnung")), QString());
  EXPECT_EQ(ll->field(QStringLiteral("InfoPreis")), QString());
  EXPECT_EQ(ll->field(QStringLiteral("Position")), QString());
}

TEST_F(frmDruckenDokumentdruck, AnEndAmountOfAnEarlierDocumentIsNotPrinted) {
  position(QStringLiteral("01"), 1, 10);
  fenster->AddAbschluss(QStringLiteral("Brutto"), QStringLiteral("Summe"), false);
  fenster->let_SchlussText(QStringLiteral("[<EndBetrag>]"));
  fenster->let_Druckwaehrung(QStringLiteral("EUR"));
  fenster->StartPrint(4);
  ASSERT_EQ(felder(QStringLiteral("Schlusstext")).last(), QStringLiteral("[10 EUR]"));
  // With the closings cleared the second job has no end amount. The placeholder is emptied, not
  // left as 10, and only the currency remains.
  fenster->ClearAbschluss();
  ll->clearCalls();
  fenster->StartPrint(4);
  EXPECT_EQ(felder(QStringLiteral("Schlusstext")).last(), QStringLiteral("[ EUR]"));
}

// ---- user abort and failures ----

TEST_F(frmDruckenDokumentdruck, AUserAbortAtThePrintStartEndsTheJob) {
  position(QStringLiteral("01"), 1, 1);
  // The queued status applies to one StartPrintJob call, so only this first job aborts before any
  // PrintFields.
  ll->queueStatus(QStringLiteral("StartPrintJob"), report::kUserAbort);
  fenster->StartPrint(2);
  EXPECT_FALSE(fenster->Running());
  EXPECT_TRUE(fenster->ExitCode());
  EXPECT_EQ(ll->callsOf(QStringLiteral("StartPrintJob")).size(), 1);
  EXPECT_TRUE(ll->callsOf(QStringLiteral("PrintFields")).isEmpty());

  // Sticky for the window's life, also after a job that went through.
  fenster->StartPrint(2);
  EXPECT_EQ(ll->callsOf(QStringLiteral("EndPrint")).size(), 2);
  EXPECT_TRUE(fenster->ExitCode());
}

// Print data that cannot be read end the job as a failure, in its first pass.
TEST_F(frmDruckenDokumentdruck, AMissingSystemDatabaseIsReportedAndTheJobFails) {
  QFile::remove(temp.file(QStringLiteral("SYSTEM.MDW")));
  position(QStringLiteral("01"), 1, 1);
  fenster->StartPrint(4);
  // The expected message: the missing file first, then the line saying why the data could not be
  // read. The trailing database reason is left open, and there must be exactly one line break.
  const QString fehlt = QStringLiteral("Datei '%1/system.mdw' nicht gefunden!").arg(temp.path());
  const QString m = meldungen().join(u'\n');
  EXPECT_TRUE(m.startsWith(fehlt + QStringLiteral("\nDie Druckdaten aus '%1' können nicht gelesen werden: ").arg(uebergabe)) &&
              m.count(u'\n') == 1)
      << m.toStdString();
  EXPECT_FALSE(fenster->Running());
  EXPECT_EQ(fenster->ExitCode(), 1);
  EXPECT_TRUE(ll->callsOf(QStringLiteral("EndPrint")).isEmpty());
}

TEST_F(frmDruckenDokumentdruck, AHandOverFileInAFolderWithASemicolonIsPrinted) {
  // A folder named like a connection-string key; the path must reach the driver whole.
  const QString ordner = temp.file(QStringLiteral("a;Provider=MSDASQL"));
  QString fehler;
  ASSERT_TRUE(schema::createHostDatabase(ordner + QStringLiteral("/Uebergabe.mdb"), &fehler)) << fehler.toStdString();
  temp.write(QStringLiteral("a;Provider=MSDASQL/SYSTEM.MDW"), "");
  uebergabe = ordner + QStringLiteral("/Uebergabe.mdb");
  hand = oeffnen(uebergabe);
  vorbereiten(*fenster);
  position(QStringLiteral("01"), 1, 1);
  fenster->StartPrint(4);
  EXPECT_EQ(meldungen(), QStringList());
  EXPECT_EQ(verschiedene(positionen()), QStringList({QStringLiteral("01")}));
}

// A database held elsewhere past the wait for a locked one (the settings by another program, the
// hand-over file by another engine's job): the job waits once, says why and prints nothing.
TEST_F(frmDruckenDokumentdruck, ADatabaseHeldElsewhereFailsTheJobAfterOneWait) {
  position(QStringLiteral("01"), 1, 1);
  // With 2 copies the job would also read the duplicate-note setting from the settings database.
  fenster->let_AnzahlKopien(2);  // the duplicate note would be asked as well
  frmDrucken andere(std::make_shared<PruefSteuerung>());
  vorbereiten(andere);
  // Each case returns a holder whose lifetime keeps the database locked; shared_ptr<void> erases
  // the type. The first case holds an exclusive transaction on the settings database, the second
  // lets the other window take the hand-over file.
  const std::pair<std::function<std::shared_ptr<void>()>, QString> faelle[] = {
      {[&] { return std::shared_ptr<void>(oeffnen(db.dir().file(QStringLiteral("Formulare.mdb")))->Execute(QStringLiteral("BEGIN EXCLUSIVE"))); },
       QStringLiteral("Der Druckauftrag ist an der Datenbank gescheitert: database is locked")},
      {[&] { return std::shared_ptr<void>(andere.UebergabeBelegen(oeffnen(uebergabe))); },
       QStringLiteral("Die Übergabedatei '%1' wird von einem anderen Druckauftrag benutzt und war nach 10 Sekunden noch "
                      "nicht frei; gedruckt wurde nichts.").arg(uebergabe)}};
  for (const auto& [halten, meldung] : faelle) {
    // Released when the iteration ends, so the next case starts free.
    const auto gehalten = halten();
    const auto vorher = meldungen().size();
    // One and a half busy timeouts: a job that waited twice would run past this deadline.
    const QDeadlineTimer eineWartezeit(data::Connection::kBusyTimeoutMs * 3 / 2);
    fenster->StartPrint(2);
    EXPECT_FALSE(eineWartezeit.hasExpired());
    EXPECT_EQ(fenster->ExitCode(), 1);
    EXPECT_EQ(meldungen().mid(vorher), QStringList(meldung));
    // The window reports the hand-over file as taken only in the case whose message names that
    // file.
    EXPECT_EQ(fenster->UebergabeBelegt(), meldung.contains(uebergabe));
  }
  // No case ever started a print, and once the holders are gone the window no longer reports the
  // file as taken.
  EXPECT_TRUE(ll->callsOf(QStringLiteral("StartPrintJob")).isEmpty() && !fenster->UebergabeBelegt());
}

TEST_F(frmDruckenDokumentdruck, AHandOverFileThatIsNoDatabaseFailsTheJobWithTheDatabasesReason) {
  // A plain text file given as the hand-over database; SQLite refuses it with "not a database".
  const QString kaputt = temp.write(QStringLiteral("Kaputt.mdb"), "Dies ist keine Datenbank, nur Text.");
  fenster->let_Uebergabedatei(kaputt);
  fenster->StartPrint(2);
  EXPECT_FALSE(fenster->Running());
  EXPECT_EQ(fenster->ExitCode(), 1);
  EXPECT_TRUE(meldungen().size() == 1 && meldungen()[0].contains(QStringLiteral("not a database"))) << meldungen().join(u'\n').toStdString();
  // The description alone, then the job's message.
  EXPECT_EQ(logZeilen().filter(QStringLiteral("not a database")).size(), 2);
}

TEST_F(frmDruckenDokumentdruck, AControlThatThrowsIsLoggedAndTheJobStillEnds) {
  position(QStringLiteral("01"), 1, 1);
  position(QStringLiteral("02"), 1, 1);
  // Every PrintFields throws, so no row reaches the control. The job must still end both passes,
  // delete its preview files once and log the error.
  steuerung->vorAufruf = [](const QString& op) {
    if (op == QLatin1String("PrintFields")) throw std::runtime_error("Druckausgabe gestört");
  };
  const int zeilenVorher = logZeilen().size();
  fenster->StartPrint(2);
  EXPECT_FALSE(fenster->Running());
  EXPECT_EQ(ll->callsOf(QStringLiteral("EndPrint")).size(), 2);
  EXPECT_EQ(ll->callsOf(QStringLiteral("DeletePreviewFiles")).size(), 1);
  EXPECT_GT(logZeilen().size(), zeilenVorher);

  // The next job runs as usual.
  steuerung->vorAufruf = nullptr;
  ll->clearCalls();
  fenster->StartPrint(2);
  // With the hook removed the same window runs a full job again.
  EXPECT_EQ(ll->callsOf(QStringLiteral("PrintFields")).size(), 2 * 4);
}

// ExitCode over a run of jobs: 1 while the last job failed (its message shown), -1 once a job
// was cancelled, else 0; every job starts with its failure mark cleared.
TEST_F(frmDruckenDokumentdruck, ExitCodeTellsTheLastJobsFailureAndEverCancelled) {
  position(QStringLiteral("01"), 1, 1);
  struct Job {
    const char* operation;  // fails once with `status`; nullptr: the job goes through
    int status;
    short exitCode;
  };
  // A trace of the rows: a job that goes through gives 0; a bad template gives 1 with a message;
  // the next good job clears it back to 0; a file error at EndPrint gives 1; an abort gives -1 and
  // shows no message; a later failure shows 1 again; a job that then goes through gives -1,
  // because the abort counts for the rest of the run.
  const QList<Job> jobs = {
      {nullptr, 0, 0},
      {"StartPrintJob", report::kBadTemplate, 1},
      {nullptr, 0, 0},
      {"EndPrint", report::kFileError, 1},
      {"StartPrintJob", report::kUserAbort, -1},
      {"StartPrintJob", report::kFileError, 1},
      {nullptr, 0, -1},
  };
  // Each failure message must contain this last error from the control.
  ll->setLastError(QStringLiteral("Vorlage kaputt"));
  for (const Job& j : jobs) {
    SCOPED_TRACE(j.operation ? j.operation : "none");
    const auto vorher = dialogs->messageBoxes().size();
    if (j.operation) ll->queueStatus(QString::fromLatin1(j.operation), j.status);
    fenster->StartPrint(2);
    EXPECT_FALSE(fenster->Running());
    EXPECT_EQ(fenster->ExitCode(), j.exitCode);
    const auto boxen = dialogs->messageBoxes().mid(vorher);
    ASSERT_EQ(boxen.size(), j.exitCode == 1 ? 1 : 0);
    if (!boxen.isEmpty()) EXPECT_TRUE(boxen[0].text.contains(QStringLiteral("Vorlage kaputt")));
  }
  // Read by name, as an automation host would, the final value is -1.
  EXPECT_EQ(vb::CLng(automation::callByName(*fenster, QStringLiteral("ExitCode"), automation::CallKind::Get)), -1);
}

// The same jobs on the real report control and its windows.
class frmDruckenDokumentdruckEcht : public frmDruckenDokumentdruck {
 protected:
  void SetUp() override {
    frmDruckenDokumentdruck::SetUp();
    // A real template for form number 2, used only by the second window.
    liste = druckausgabe::schreibeVorlage(temp);
    db.addForm(kStatus, 2, QStringLiteral("BerichtArt, Formatdatei, AnzahlKopien"), QStringLiteral("2, '%1', 1").arg(liste));
    echt = std::make_shared<frmDrucken>(std::make_shared<report::ReportControl>());
    vorbereiten(*echt);
    // Switches the real window from form 1, set by vorbereiten, to form 2 with the real template.
    echt->SetDruckerOptionen(kStatus, 2);
  }
  void TearDown() override {
    echt.reset();
    frmDruckenDokumentdruck::TearDown();
  }
  // The storage files (*.LL) lying in the temp folder.
  QStringList speicher() const { return QDir(temp.path()).entryList({QStringLiteral("*.LL")}, QDir::Files); }

  QString liste;
  std::shared_ptr<frmDrucken> echt;
};

// A PDF job leaves no storage file, and a print job whose start fails puts out nothing at all,
// least of all the document of the job before.
TEST_F(frmDruckenDokumentdruckEcht, AJobOutputsOnlyTheStorageItWrote) {
  // A PDF job writes the archive file and leaves no storage file behind.
  position(QStringLiteral("01"), 1, 1);
  echt->StartPrint(4);
  EXPECT_TRUE(QFileInfo::exists(temp.file(QStringLiteral("Archiv.pdf"))));
  EXPECT_EQ(echt->ExitCode(), 0);
  EXPECT_EQ(speicher(), QStringList());

  // The storage of another customer's document that an earlier run left under this job's name.
  if (!QFileInfo::exists(temp.file(QStringLiteral("Liste.LL")))) {
    QPicture seite;
    QPainter maler(&seite);
    maler.drawText(10, 10, QStringLiteral("Rechnung an Kunde A"));
    maler.end();
    report::StorageFile alt;
    alt.addPage(QSizeF(210, 297), seite);
    QString fehler;
    ASSERT_TRUE(alt.save(temp.file(QStringLiteral("Liste.LL")), &fehler)) << fehler.toStdString();
  }
  // Without its template the next print job cannot start.
  ASSERT_TRUE(QFile::remove(liste));
  echt->StartPrint(2);
  EXPECT_TRUE(druck->documents().isEmpty());
  EXPECT_EQ(echt->ExitCode(), 1);
  const auto boxen = dialogs->messageBoxes();
  ASSERT_EQ(boxen.size(), 1);
  // The one message names the missing template. No print document is output, and the stale storage
  // file is gone too.
  EXPECT_TRUE(boxen[0].text.contains(liste)) << boxen[0].text.toStdString();
  EXPECT_EQ(speicher(), QStringList());
}

TEST_F(frmDruckenDokumentdruckEcht, AnEmptyPreviewLeavesNoProgressBox) {
  echt->StartPrint(1);
  EXPECT_EQ(meldungen(), QStringList({kKeineDaten}));
  // Only the no-data message is shown; the print options dialog is never opened.
  EXPECT_EQ(dialogs->shown().size(), 1);  // the message alone: no print options asked
  // A progress box opened for the preview must not stay visible after the job ends without data.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<report::PrintBox*>(w) && w->isVisible()) << "the progress box is still up";
  EXPECT_EQ(speicher(), QStringList());
  EXPECT_EQ(echt->ExitCode(), 1);
}

TEST_F(frmDruckenDokumentdruck, HostsStartItByName) {
  position(QStringLiteral("01"), 1, 1);
  // Started by name with mode 4, as an automation host calls it. Both passes end, and Running read
  // by name is false afterwards.
  automation::callByName(*fenster, QStringLiteral("StartPrint"), automation::CallKind::Method, {vb::Variant(4)});
  EXPECT_EQ(ll->callsOf(QStringLiteral("EndPrint")).size(), 2);
  EXPECT_FALSE(vb::CBool(automation::callByName(*fenster, QStringLiteral("Running"), automation::CallKind::Get)));
}

}  // namespace
