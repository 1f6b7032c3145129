// A failed job's message names the cause in German: a form of no known kind, a PDF that does not
// fit on the disk, and a hand-over database (opened and read as the engine does) behind a folder
// we may not read or on a disk that cannot read it.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/data/Connection.h"
#include "tests/engine/DruckausgabeSupport.h"
#include "tests/support/Dateigrenze.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Lesefehler.h"

namespace {

// The error text of reading the hand-over table in `datei` whole; `anlegen` makes it first, a few
// pages of rows.
QString lesen(const QString& datei, bool anlegen) {
  return QString::fromStdString(testsupport::errorTextOf([&] {
    auto con = std::make_shared<data::Connection>();
    con->let_Provider(QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    con->Open(QStringLiteral("Data Source=") + datei);
    con->Execute(anlegen ? QStringLiteral("CREATE TABLE PrintInputTabelle AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                          "SELECT i + 1 FROM n WHERE i < 400) SELECT i AS LongKey, printf('%.90d', i) AS "
                                          "Bezeichnung FROM n")
                         : QStringLiteral("SELECT * FROM PrintInputTabelle ORDER BY LongKey"));
  }));
}

class Meldungsursachen : public druckausgabe::EchterDruck {
 protected:
  QString uebergabe(const char* ordner) const {
    const QString datei = log.dir().write(QString::fromLatin1(ordner) + QStringLiteral("/Uebergabe.mdb"), {});
    EXPECT_EQ(lesen(datei, true), QString());
    return datei;
  }
};

TEST_F(Meldungsursachen, MessagesNameTheCauseInGerman) {
  // Root reads every folder: the unreadable one is tried as "nobody".
  const passwd* niemand = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (geteuid() == 0 && !niemand) GTEST_SKIP() << "no user \"nobody\" to read without permission";
  const struct {
    const char* fall;
    std::function<QString()> provozieren;
    const char *ursache, *nicht;
  } faelle[] = {
      {"a form of kind 0",
       [&] {
         QString datei = vorlage;
         ll->StartPrintJob(0, datei, report::kToStorage);
         return ll->lastError();
       },
       "Unbekannte Projektart 0", "unknown"},
      {"a PDF onto a nearly full disk",
       [&] {
         fenster->let_PDFArchivDatei(log.dir().file(QStringLiteral("R1.pdf")));
         druckausgabe::ladeFormular(*fenster, db, vorlage);
         testsupport::mitDateigrenze(4096, [&] { druckausgabe::dokument(*fenster, 4, vorlage, QStringLiteral("R1"), 3); });
         return dialogs->messageBoxes().value(0).text;
       },
       "der Datenträger ist voll", "Unknown error"},
      {"a hand-over folder we may not read",
       [&] {
         const QString datei = uebergabe("gesperrt");
         const QByteArray ordner = QFile::encodeName(QFileInfo(datei).path());
         chmod(QFile::encodeName(log.dir().path()).constData(), 0711);
         chmod(ordner.constData(), 0);
         const bool gewechselt = niemand && seteuid(niemand->pw_uid) == 0;
         const QString text = lesen(datei, false);
         if (gewechselt) {
           EXPECT_EQ(seteuid(0), 0);
         }
         chmod(ordner.constData(), 0700);
         return text;
       },
       "keine Berechtigung für den Ordner", "nicht gefunden"},
      {"a hand-over file the disk cannot read",
       [&] {
         const QString datei = uebergabe("defekt");
         QString text;
         testsupport::mitLesefehler(datei, [&] { text = lesen(datei, false); });
         return text;
       },
       "Lesefehler des Datenträgers", "beschädigt"},
  };
  for (const auto& f : faelle) {
    const QString text = f.provozieren();
    EXPECT_TRUE(text.contains(QString::fromUtf8(f.ursache)) && !text.contains(QString::fromUtf8(f.nicht)))
        << f.fall << ": " << text.toStdString();
  }
}

}  // namespace
