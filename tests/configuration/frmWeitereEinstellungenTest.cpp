// The further print settings dialog on the example host's settings table, as the user answers
// it, and the text-measuring form.
#include <QCheckBox>
#include <QDialog>
#include <QToolButton>

#include "configuration/frmVorlagenUpdate.h"
#include "configuration/frmWeitereEinstellungen.h"
#include "tests/configuration/PanelTestSupport.h"

using namespace paneltest;

namespace {

class frmWeitereEinstellungenTest : public PanelFixture {
 protected:
  // Reads the Wert column of the Vorgaben row whose FeldName matches, through the fixture's wert
  // query, so each check sees what the dialog left in the table.
  QString vorgabe(const char* name) const {
    return wert(QStringLiteral("SELECT Wert FROM Vorgaben WHERE FeldName='%1'").arg(QString::fromUtf8(name)));
  }
  // Writes straight to connection 6 of the global connection list, the table the dialog loads
  // from, so the next zeigen shows the new value.
  void vorgabeSetzen(const char* name, const char* wert) const {
    GetGlobalConnectList()->SQLGruppe_Connection(6)->Execute(
        QStringLiteral("UPDATE Vorgaben SET Wert='%1' WHERE FeldName='%2'").arg(QString::fromUtf8(wert), QString::fromUtf8(name)));
  }
  // Opens the dialog; `benutzer` plays the user. What the boxes showed comes back as "Kopien|Falz".
  QString zeigen(const std::function<void(QDialog&)>& benutzer) {
    // Filled inside the answer callback, which runs while WeitereEinstellungenZeigen blocks, and
    // returned once that call is back.
    QString gezeigt;
    // Queues one answer for the next modal window; the boxes are read before `benutzer` acts, so
    // the returned text is what the dialog loaded, not what the user left.
    dialogs->answerWindow([&](QDialog& d) {
      const auto kasten = [&d](const char* name) { return d.findChild<QCheckBox*>(QString::fromUtf8(name)); };
      // QString::arg(bool) yields "1" or "0", so "0|1" means the copy mark unchecked and fold
      // marks checked.
      gezeigt = QStringLiteral("%1|%2").arg(kasten("blnDuplikatsVermerk")->isChecked()).arg(kasten("blnFalzstriche")->isChecked());
      EXPECT_EQ(d.windowTitle(), QStringLiteral("weitere Druckeinstellungen"));
      benutzer(d);
      // The dialog's own result becomes the answer, so whatever the user's clicks set decides how
      // the modal run ends.
      return d.result();
    });
    configuration::WeitereEinstellungenZeigen(nullptr, GetGlobalConnectList());
    // No answer left over proves the dialog really opened and used the queued callback.
    EXPECT_EQ(dialogs->pendingAnswers(), 0);
    return gezeigt;
  }
  static void klicke(QDialog& d, const char* knopf) { d.findChild<QToolButton*>(QString::fromUtf8(knopf))->click(); }
  // `kopien` drives blnDuplikatsVermerk and `falz` drives blnFalzstriche, the same order as the
  // "Kopien|Falz" text.
  static void ankreuzen(QDialog& d, bool kopien, bool falz) {
    d.findChild<QCheckBox*>(QStringLiteral("blnDuplikatsVermerk"))->setChecked(kopien);
    d.findChild<QCheckBox*>(QStringLiteral("blnFalzstriche"))->setChecked(falz);
  }
};

TEST_F(frmWeitereEinstellungenTest, StoredValuesShowAndTheStartButtonWritesThem) {
  // The host stores fold marks as 1: on; written back as -1.
  EXPECT_EQ(zeigen([](QDialog& d) {
              EXPECT_EQ(feld(d, "strDatenverzeichnis"), GetDatenverzeichnis());
              EXPECT_EQ(feld(d, "strLokalesVerzeichnis"), GetLokalerPfad());
              klicke(d, "cmdStart");
            }),
            QStringLiteral("0|1"));
  // The stored 1 was shown checked and, after start, is stored again as -1.
  EXPECT_EQ(vorgabe("Falzstriche"), QStringLiteral("-1"));
  EXPECT_EQ(vorgabe("Duplikatsvermerk"), QStringLiteral("0"));

  // Leading numbers decide; both changed and confirmed.
  vorgabeSetzen("Duplikatsvermerk", "5 Kopien");
  // "5 Kopien" leads with 5 and shows checked; "nein" has no leading number and shows unchecked,
  // giving "1|0".
  vorgabeSetzen("Falzstriche", "nein");
  EXPECT_EQ(zeigen([](QDialog& d) {
              ankreuzen(d, false, true);
              klicke(d, "cmdStart");
            }),
            QStringLiteral("1|0"));
  // The user's choice, copies off and folds on, is stored as 0 and -1.
  EXPECT_EQ(vorgabe("Duplikatsvermerk"), QStringLiteral("0"));
  EXPECT_EQ(vorgabe("Falzstriche"), QStringLiteral("-1"));

  // Changed and left with the back button or the close box: nothing is written.
  for (const bool schliessfeld : {false, true}) {
    zeigen([schliessfeld](QDialog& d) {
      ankreuzen(d, true, false);
      if (schliessfeld)
        d.reject();
      else
        klicke(d, "cmdZurueck");
    });
    // Still the values stored by the start in the block above, though both boxes were flipped.
    EXPECT_EQ(vorgabe("Duplikatsvermerk"), QStringLiteral("0"));
    EXPECT_EQ(vorgabe("Falzstriche"), QStringLiteral("-1"));
  }
  EXPECT_TRUE(dialogs->messageBoxes().isEmpty());
}

TEST_F(frmWeitereEinstellungenTest, AFreshSettingsTableGetsBothKeysOff) {
  GetGlobalConnectList()->SQLGruppe_Connection(6)->Execute(QStringLiteral("DELETE FROM Vorgaben"));
  // The callback clicks nothing, yet both rows exist afterwards with 0, so the keys are added
  // without a click on start.
  EXPECT_EQ(zeigen([](QDialog&) {}), QStringLiteral("0|0"));
  EXPECT_EQ(vorgabe("Duplikatsvermerk"), QStringLiteral("0"));
  EXPECT_EQ(vorgabe("Falzstriche"), QStringLiteral("0"));
}

// Settings that cannot be read or written are told; a failed write keeps the dialog open with the
// user's choice.
TEST_F(frmWeitereEinstellungenTest, SettingsThatCannotBeReadOrWrittenAreTold) {
  // Captured by reference so the callback can drop the table while the dialog is already loaded.
  const auto verbindungen = GetGlobalConnectList();
  bool offen = false;
  zeigen([&](QDialog& d) {
    // Dropped after loading, so only the write on start can fail.
    verbindungen->SQLGruppe_Connection(6)->Execute(QStringLiteral("DROP TABLE Vorgaben"));
    ankreuzen(d, true, true);
    klicke(d, "cmdStart");
    // The dialog was not accepted by the failed start; the back click that follows is what ends
    // it.
    offen = d.result() != QDialog::Accepted;
    klicke(d, "cmdZurueck");
  });
  EXPECT_TRUE(offen);
  ASSERT_EQ(dialogs->messageBoxes().size(), 1);
  EXPECT_TRUE(dialogs->messageBoxes()[0].text.startsWith(QStringLiteral("Die Druckeinstellungen konnten nicht gespeichert werden")));

  // Opened again with the table gone, reading fails and the message box comes instead of the
  // dialog.
  configuration::WeitereEinstellungenZeigen(nullptr, GetGlobalConnectList());
  ASSERT_EQ(dialogs->messageBoxes().size(), 2);
  EXPECT_TRUE(dialogs->messageBoxes()[1].text.startsWith(QStringLiteral("Die Druckeinstellungen konnten nicht gelesen werden")));
  // The first dialog and the two message boxes make three windows; a second dialog would make
  // four.
  EXPECT_EQ(dialogs->shown().size(), 3);  // no second dialog
}

// The disk fills between the two settings: neither is saved, and the message says so.
TEST_F(frmWeitereEinstellungenTest, ASecondWriteThatFailsSavesNeither) {
  // The trigger aborts only the update of the Falzstriche row, with SQLite's disk-full text, so an
  // update of Duplikatsvermerk alone would go through.
  GetGlobalConnectList()->SQLGruppe_Connection(6)->Execute(
      QStringLiteral("CREATE TRIGGER voll BEFORE UPDATE ON Vorgaben WHEN NEW.FeldName = 'Falzstriche' "
                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
  zeigen([](QDialog& d) {
    ankreuzen(d, true, false);
    klicke(d, "cmdStart");
    klicke(d, "cmdZurueck");
  });
  // "0" then "1" are the values stored before, though the user chose copies on and folds off; the
  // copies update was undone as well.
  EXPECT_EQ(vorgabe("Duplikatsvermerk") + vorgabe("Falzstriche"), QStringLiteral("01"));
  ASSERT_EQ(dialogs->messageBoxes().size(), 1);
  EXPECT_TRUE(dialogs->messageBoxes()[0].text.startsWith(
      QStringLiteral("Die Druckeinstellungen konnten nicht gespeichert werden; keine der beiden wurde geändert.")));
}

TEST(frmVorlagenUpdateTest, MeasuresTextsInTheFontSetLast) {
  configuration::frmVorlagenUpdate form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Druckvorlagen Update"));
  form.SetFont(QStringLiteral("DejaVu Sans"), 10, false, false);
  // An empty text measures zero width.
  EXPECT_EQ(form.GetTextWidth(QString()), 0.0f);
  const float schmal = form.GetTextWidth(QStringLiteral("Rechnung"));
  const float zeile = form.GetTextHeight(QStringLiteral("Rechnung"));
  EXPECT_GT(schmal, 0.0f);
  // Two lines measure exactly twice one line, so height grows with the number of lines.
  EXPECT_FLOAT_EQ(form.GetTextHeight(QStringLiteral("Rechnung\nNr.")), 2 * zeile);
  form.SetFont(QStringLiteral("DejaVu Sans"), 20, true, false);
  // Twice the size and bold; 1.8 instead of 2 leaves room for the rounding of font metrics.
  EXPECT_GT(form.GetTextWidth(QStringLiteral("Rechnung")), 1.8f * schmal);
  EXPECT_GT(form.GetTextHeight(QStringLiteral("Rechnung")), 1.8f * zeile);
}

}  // namespace
