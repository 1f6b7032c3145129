// The print batch on the real report control: members kept as "SDRKnnn.LL" in the local path,
// printed member by member with their own copies, or previewed merged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/report/PageView.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/VbError.h"
#include "tests/engine/DruckausgabeSupport.h"
#include "tests/support/Dateigrenze.h"
#include "tests/support/DruckFensterFixture.h"
#include "tests/support/ErrorOf.h"

namespace {

using druckausgabe::dokument;
using druckausgabe::seiten;

// Distinct texts per document let seiten(text, n) expectations show which member each printed or
// shown page came from.
const QString A = QStringLiteral("Dokument A");
const QString B = QStringLiteral("Dokument B");
const QString C = QStringLiteral("Dokument C");
const QString D = QStringLiteral("Dokument D");

class frmDrucken_DruckstapelTest : public druckausgabe::EchterDruck {
 protected:
  // One printer "Laser" with a single bin, plus a route under $GLOBAL$ for the test form that
  // names 'Laser' and bin 1. This is why the printing test can expect Laser and bin 1 on every
  // document. The form is loaded once both exist.
  void SetUp() override {
    EchterDruck::SetUp();
    katalog->setPrinters({enginetest::printer(QStringLiteral("Laser"), {QStringLiteral("Fach 1")})});
    db.addRoute(QStringLiteral("$GLOBAL$"), druckausgabe::kFormStatus, druckausgabe::kFormNummer, 1, 99, 1, 99999,
                QStringLiteral("'Laser'"), 1);
    druckausgabe::ladeFormular(*fenster, db, vorlage);
  }

  // Plays the user in the preview of a mode 1 job: accepts the print options, then notes the
  // preview's page count, the merged storage's pages and the member files while it is open.
  void vorschauSchliessen() {
    // Answers are queued in order. The first accepts the print options dialog and the second meets
    // the preview window.
    dialogs->answerWindow([](QDialog&) { return int(QDialog::Accepted); });
    dialogs->answerWindow([this](QDialog& d) {
      // qobject_cast guards against another window taking this answer: vorschauSeiten then stays 0
      // and the page-count check fails instead of crashing.
      if (auto* vorschau = qobject_cast<report::PreviewWindow*>(&d)) vorschauSeiten = vorschau->view().pageCount();
      // The merge appends every member into the first one, so while the preview is open SDRK001.LL
      // holds the whole batch. The members are deleted after the preview closes, which is why
      // everything is read here.
      gezeigt = druckausgabe::seitenTexte(log.dir().file(QStringLiteral("SDRK001.LL")));
      mitgliederBeimZeigen = dateien(QStringLiteral("SDRK*"));
      // Closes the window as the user would; the returned code is what the caller sees as the
      // result.
      d.reject();
      return int(QDialog::Rejected);
    });
  }

  // Filled only by the scripted answer, so 0 and empty mean the preview never opened.
  int vorschauSeiten = 0;
  QStringList gezeigt;
  QStringList mitgliederBeimZeigen;
};

// Returns the VB error number that f raises, to compare against constants such as
// vb::ErrFileNotFound.
long fehlerNummer(const std::function<void()>& f) { return testsupport::errorOf(f); }

}  // namespace

// Three documents stored with mode 3. dokument takes the mode, the template, the text, the page
// count and then the copies, so A is stored with 1 page and 2 copies. Each member is named from
// the running StapelAnzahl. Its copies go into StapelKopien, which is indexed from 1 and matches
// the member numbers. Nothing is printed yet.
TEST_F(frmDrucken_DruckstapelTest, AddedDocumentsWaitAsNumberedMembersWithTheirCopies) {
  dokument(*fenster, 3, vorlage, A, 1, 2);
  dokument(*fenster, 3, vorlage, B, 2, 1);
  dokument(*fenster, 3, vorlage, C, 3, 3);
  EXPECT_EQ(dateien(QStringLiteral("*.LL")),
            QStringList({QStringLiteral("SDRK001.LL"), QStringLiteral("SDRK002.LL"), QStringLiteral("SDRK003.LL")}));
  EXPECT_EQ(druckausgabe::seitenTexte(log.dir().file(QStringLiteral("SDRK002.LL"))), seiten(B, 2));
  EXPECT_EQ(fenster->StapelAnzahl, 3);
  ASSERT_EQ(fenster->StapelKopien.Count(), 3);
  EXPECT_EQ(fenster->StapelKopien.Item(1), 2);
  EXPECT_EQ(fenster->StapelKopien.Item(2), 1);
  EXPECT_EQ(fenster->StapelKopien.Item(3), 3);
  EXPECT_TRUE(druck->documents().isEmpty());
}

// Mode 2 prints the members first, in member order and each with its own copies, then the document
// itself. Traced: A twice, B once with 2 pages, C three times, D once, giving 7 entries.
// Afterwards the counters are back to 0 and no member file is left.
TEST_F(frmDrucken_DruckstapelTest, PrintedFourthDocumentTakesTheMembersAlongInOrderWithTheirOwnCopies) {
  dokument(*fenster, 3, vorlage, A, 1, 2);
  dokument(*fenster, 3, vorlage, B, 2, 1);
  dokument(*fenster, 3, vorlage, C, 3, 3);
  dokument(*fenster, 2, vorlage, D, 2, 1);

  EXPECT_EQ(gedruckt(), QList<QStringList>({seiten(A, 1), seiten(A, 1), seiten(B, 2), seiten(C, 3), seiten(C, 3),
                                            seiten(C, 3), seiten(D, 2)}));
  for (const auto& d : druck->documents()) {
    EXPECT_EQ(d.printer, QStringLiteral("Laser"));
    EXPECT_EQ(d.bin, 1);
    EXPECT_GT(d.job, 0);
  }
  EXPECT_TRUE(dateien(QStringLiteral("SDRK*.LL")).isEmpty());
  EXPECT_TRUE(dateien(QStringLiteral("*.LL")).isEmpty());
  EXPECT_EQ(fenster->StapelAnzahl, 0);
  EXPECT_EQ(fenster->StapelKopien.Count(), 0);
}

// The previewed document C becomes member 3 before the merge. The preview then shows A with 1
// page, B with 2 and C with 1, 4 pages in all. No pending answers proves both scripted answers
// were used. Nothing reaches the printer.
TEST_F(frmDrucken_DruckstapelTest, PreviewedThirdDocumentShowsAllThreeMergedThenDeletesTheMembers) {
  dokument(*fenster, 3, vorlage, A, 1, 2);
  dokument(*fenster, 3, vorlage, B, 2, 1);
  vorschauSchliessen();
  dokument(*fenster, 1, vorlage, C, 1);

  EXPECT_EQ(vorschauSeiten, 4);
  EXPECT_EQ(gezeigt, seiten(A, 1) + seiten(B, 2) + seiten(C, 1));
  EXPECT_EQ(mitgliederBeimZeigen,
            QStringList({QStringLiteral("SDRK001.LL"), QStringLiteral("SDRK002.LL"), QStringLiteral("SDRK003.LL")}));
  EXPECT_EQ(dialogs->pendingAnswers(), 0);
  EXPECT_TRUE(dateien(QStringLiteral("*.LL")).isEmpty());
  EXPECT_TRUE(druck->documents().isEmpty());
  EXPECT_EQ(fenster->StapelAnzahl, 0);
  EXPECT_EQ(fenster->StapelKopien.Count(), 0);
}

// The preview ends the batch, so A's 5 copies are dropped. The next batch prints C twice and then
// D once.
TEST_F(frmDrucken_DruckstapelTest, BatchAfterAPreviewPrintsWithTheNewCopyCountsOnly) {
  dokument(*fenster, 3, vorlage, A, 1, 5);
  vorschauSchliessen();
  dokument(*fenster, 1, vorlage, B, 1);
  dokument(*fenster, 3, vorlage, C, 1, 2);
  dokument(*fenster, 2, vorlage, D, 1, 1);
  EXPECT_EQ(gedruckt(), QList<QStringList>({seiten(C, 1), seiten(C, 1), seiten(D, 1)}));
  EXPECT_TRUE(dateien(QStringLiteral("*.LL")).isEmpty());
}

// Mode 4 writes the PDF named by PDFArchivDatei but leaves the single stored member. The later
// print still outputs A before C.
TEST_F(frmDrucken_DruckstapelTest, PdfExportNeitherUsesNorEndsTheBatch) {
  dokument(*fenster, 3, vorlage, A, 1, 1);
  fenster->let_PDFArchivDatei(log.dir().file(QStringLiteral("B.pdf")));
  dokument(*fenster, 4, vorlage, B, 1);
  EXPECT_TRUE(QFileInfo::exists(log.dir().file(QStringLiteral("B.pdf"))));
  EXPECT_EQ(fenster->StapelAnzahl, 1);
  EXPECT_EQ(dateien(QStringLiteral("*.LL")), QStringList({QStringLiteral("SDRK001.LL")}));
  dokument(*fenster, 2, vorlage, C, 1);
  EXPECT_EQ(gedruckt(), QList<QStringList>({seiten(A, 1), seiten(C, 1)}));
}

// A leftover file with the member's name is overwritten, not appended to and not skipped.
TEST_F(frmDrucken_DruckstapelTest, StaleMemberOfTheSameNameIsReplaced) {
  log.dir().write(QStringLiteral("SDRK001.LL"), "ein Rest");
  dokument(*fenster, 3, vorlage, A, 2);
  EXPECT_EQ(druckausgabe::seitenTexte(log.dir().file(QStringLiteral("SDRK001.LL"))), seiten(A, 2));
}

// The number follows StapelAnzahl past three digits: 999 plus one gives SDRK1000.LL, not a cut
// name.
TEST_F(frmDrucken_DruckstapelTest, MemberThousandGetsFourDigits) {
  fenster->StapelAnzahl = 999;
  dokument(*fenster, 3, vorlage, A, 1);
  EXPECT_EQ(dateien(QStringLiteral("*.LL")), QStringList({QStringLiteral("SDRK1000.LL")}));
}

// A document whose storage is missing (its job cancelled or failed) leaves the batch as it was,
// so the members after it print with their own copies.
TEST_F(frmDrucken_DruckstapelTest, AFailedStoreLeavesTheBatchAsItWas) {
  // Setup for a failure: A is stored with 2 copies, then the storage file points to a file that
  // does not exist.
  dokument(*fenster, 3, vorlage, A, 1, 2);
  fenster->Speicherdatei = log.dir().file(QStringLiteral("Fehlt.LL"));
  // These 7 copies must not enter StapelKopien, because the store fails.
  fenster->let_AnzahlKopien(7);
  EXPECT_EQ(fehlerNummer([&] { fenster->DruckAbschliessen(3, QStringLiteral("Fehlt.lst")); }), vb::ErrFileNotFound);
  EXPECT_EQ(fenster->StapelAnzahl, 1);
  EXPECT_EQ(fenster->StapelKopien.Count(), 1);
  // The batch still holds only A with 2 copies, so the print outputs A twice before B.
  dokument(*fenster, 2, vorlage, B, 1, 1);
  EXPECT_EQ(gedruckt(), QList<QStringList>({seiten(A, 1), seiten(A, 1), seiten(B, 1)}));
}

// Member files outlive the window that wrote them. Creating the next window deletes them without
// printing.
TEST_F(frmDrucken_DruckstapelTest, BatchNeverOutputStaysUntilTheNextWindowIsCreated) {
  dokument(*fenster, 3, vorlage, A, 1);
  fenster.reset();
  EXPECT_EQ(dateien(QStringLiteral("SDRK*.LL")), QStringList({QStringLiteral("SDRK001.LL")}));
  fenster = std::make_shared<frmDrucken>(ll);
  EXPECT_TRUE(dateien(QStringLiteral("SDRK*.LL")).isEmpty());
  EXPECT_TRUE(druck->documents().isEmpty());
}

// Another running engine keeps its batch in the same local path: a new window leaves its member
// alone and keeps its own batch in a folder of its own there; the folder of an engine that ended goes.
TEST_F(frmDrucken_DruckstapelTest, BatchOfAnotherRunningEngineInTheLocalPathStaysItsOwn) {
  // The folder holds a top-level member of another engine and a leftover member in the folder of
  // an engine that ended.
  const QString geteilt = log.dir().file(QStringLiteral("geteilt"));
  ASSERT_TRUE(QDir().mkpath(geteilt + QStringLiteral("/.skrivant-1-beendet")));
  const QByteArray fremd = "Mitglied der anderen Engine";
  log.dir().write(QStringLiteral("geteilt/SDRK001.LL"), fremd);
  log.dir().write(QStringLiteral("geteilt/.skrivant-1-beendet/SDRK001.LL"), "Rest");
  // The other engine's claim on the folder: flock conflicts between open files, in one process too.
  const int andere = ::open(QFile::encodeName(geteilt).constData(), O_RDONLY | O_DIRECTORY);
  // The lock must be taken before the window starts, so the window meets a folder already claimed.
  ASSERT_EQ(::flock(andere, LOCK_EX | LOCK_NB), 0);

  SetLokalerPfad(geteilt);
  // A new window picks up the changed local path. The form is loaded on it again because SetUp
  // loaded it on the replaced window.
  fenster = std::make_shared<frmDrucken>(ll);
  fenster->DruckerSchacht->LoadDruckForm(GetRechnerName(), druckausgabe::kFormNummer, druckausgabe::kFormStatus);
  dokument(*fenster, 3, vorlage, A, 1);
  // The other engine's member keeps its size, so it was neither overwritten nor deleted.
  EXPECT_EQ(QFileInfo(geteilt + QStringLiteral("/SDRK001.LL")).size(), fremd.size());
  // Exactly one .skrivant-* folder remains. It is not the ended engine's folder, and it holds the
  // new member.
  const QStringList ordner = QDir(geteilt).entryList({QStringLiteral(".skrivant-*")}, QDir::Dirs | QDir::Hidden);
  ASSERT_EQ(ordner.size(), 1);
  EXPECT_NE(ordner[0], QStringLiteral(".skrivant-1-beendet"));
  EXPECT_EQ(druckausgabe::seitenTexte(geteilt + QLatin1Char('/') + ordner[0] + QStringLiteral("/SDRK001.LL")), seiten(A, 1));
  ::close(andere);
}

// The report operations of the merged preview, in order.
class frmDrucken_DruckstapelAufrufeTest : public testsupport::DruckFensterFixture {};

TEST_F(frmDrucken_DruckstapelAufrufeTest, MergedPreviewAppendsEveryMemberToTheFirstThenShowsAndDeletesThem) {
  // The call order on the recording control, with three members of which only the first file
  // exists.
  const QString lokal = GetLokalerPfad();
  // Full paths appear in the recorded calls wrapped in double quotes; q builds that form.
  const auto q = [&](const QString& name) { return QLatin1Char('"') + lokal + name + QLatin1Char('"'); };
  // The storage file names the last member, SDRK003, as it would after member 3 was stored.
  fenster->Speicherdatei = lokal + QStringLiteral("SDRK003.LL");
  fenster->StapelAnzahl = 3;
  fenster->StapelKopien.Add(1);
  QFile erstes(lokal + QStringLiteral("SDRK001.LL"));
  ASSERT_TRUE(erstes.open(QIODevice::WriteOnly));  // the member written into; the others are only read
  // Traced: member 1 is opened as handle 1. Members 2 and 3 are each opened, appended into handle
  // 1 and closed. Handle 1 is closed. The preview is shown with the .LST name of the first member.
  // Then every member's preview files are deleted.
  fenster->DruckstapelVorschau();
  EXPECT_EQ(ll->calls(),
            QStringList({QStringLiteral("OpenStorage(%1, \"\", 0, 0)").arg(q(QStringLiteral("SDRK001.LL"))),
                         QStringLiteral("OpenStorage(%1, \"\", 1, 0)").arg(q(QStringLiteral("SDRK002.LL"))),
                         QStringLiteral("AppendStorage(1, 2)"), QStringLiteral("CloseStorage(2)"),
                         QStringLiteral("OpenStorage(%1, \"\", 1, 0)").arg(q(QStringLiteral("SDRK003.LL"))),
                         QStringLiteral("AppendStorage(1, 3)"), QStringLiteral("CloseStorage(3)"),
                         QStringLiteral("CloseStorage(1)"),
                         QStringLiteral("ShowPreview(%1, \"\", 0)").arg(q(QStringLiteral("SDRK001.LST"))),
                         QStringLiteral("DeletePreviewFiles(%1, \"\")").arg(q(QStringLiteral("SDRK001.LL"))),
                         QStringLiteral("DeletePreviewFiles(%1, \"\")").arg(q(QStringLiteral("SDRK002.LL"))),
                         QStringLiteral("DeletePreviewFiles(%1, \"\")").arg(q(QStringLiteral("SDRK003.LL")))}));
  // After the preview the storage file points to the first member and the batch is empty.
  EXPECT_EQ(fenster->Speicherdatei, lokal + QStringLiteral("SDRK001.LL"));
  EXPECT_EQ(fenster->StapelAnzahl, 0);
  EXPECT_EQ(fenster->StapelKopien.Count(), 0);
}

// A member cut by a full disk fails its own call and is not taken; one that cannot be read when
// the batch prints is named by its document and why, the others print, and its file stays.
TEST_F(frmDrucken_DruckstapelTest, MembersCutOrUnreadableAreToldByTheirOwnDocument) {
  // Under the file limit, writing D's member fails. The run's exit code becomes 1 and only A's
  // member remains.
  dokument(*fenster, 3, vorlage, A, 1);
  testsupport::mitDateigrenze(200, [&] { dokument(*fenster, 3, vorlage, D, 1); });
  EXPECT_EQ(fenster->ExitCode(), 1);
  EXPECT_EQ(dateien(QStringLiteral("SDRK*.LL")), QStringList({QStringLiteral("SDRK001.LL")}));

  fenster->JobBeginn();  // the next job tells its own failure
  dokument(*fenster, 3, vorlage, B, 1);
  QFile zwei(log.dir().file(QStringLiteral("SDRK002.LL")));
  // Halving SDRK002 leaves a file that is no longer a print file.
  ASSERT_TRUE(zwei.resize(zwei.size() / 2));
  dokument(*fenster, 2, vorlage, C, 1);
  // The print skips member 2 and outputs A and C. There are two message boxes: the full disk from
  // before, and member 2 named by number, template and reason.
  EXPECT_EQ(gedruckt(), QList<QStringList>({seiten(A, 1), seiten(C, 1)}));
  const auto boxen = dialogs->messageBoxes();
  ASSERT_EQ(boxen.size(), 2);
  EXPECT_TRUE(boxen[0].text.contains(QStringLiteral("der Datenträger ist voll"))) << boxen[0].text.toStdString();
  EXPECT_TRUE(boxen[1].text.contains(QStringLiteral("Dokument 2 (Vorlage 'Liste'): die Druckdatei kann nicht gelesen werden: ") +
                                     zwei.fileName() + QStringLiteral(" ist keine Druckdatei")))
      << boxen[1].text.toStdString();
  // The unreadable member's file stays, while the printed members are removed.
  EXPECT_EQ(dateien(QStringLiteral("SDRK*.LL")), QStringList({QStringLiteral("SDRK002.LL")}));

  // Previewed, a member gone from disk is named as the print names it, and the others are shown.
  fenster->JobBeginn();
  dokument(*fenster, 3, vorlage, A, 1);
  dokument(*fenster, 3, vorlage, B, 1);
  // Member 2's file is removed before the preview, so the merge must skip it.
  ASSERT_TRUE(zwei.remove());
  vorschauSchliessen();
  dokument(*fenster, 1, vorlage, C, 1);
  // Only A and C are shown. The third message box lists member 2 with the same wording the print
  // used, and the exit code is 1 again.
  EXPECT_EQ(gezeigt, seiten(A, 1) + seiten(C, 1));
  EXPECT_EQ(fenster->ExitCode(), 1);
  EXPECT_EQ(dialogs->messageBoxes().value(2).text,
            QStringLiteral("Diese Dokumente des Druckstapels können nicht angezeigt werden:\nDokument 2 (Vorlage 'Liste'): "
                           "die Druckdatei kann nicht gelesen werden: Die Druckdatei %1 ist nicht vorhanden").arg(zwei.fileName()));
}
