// A failure names its cause in German: a form of no known kind, a PDF too big for the disk, and a
// hand-over database behind a folder we may not read or on a disk that cannot read it.
#include <cerrno>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data/Connection.h"
#include "tests/engine/DruckausgabeSupport.h"
#include "tests/support/Dateigrenze.h"
#include "tests/support/ErrorOf.h"

namespace {

// The error text of opening the hand-over database `datei` as the engine does and running `sql`.
QString fehlerBei(const QString& datei, const QString& sql = QStringLiteral("SELECT * FROM PrintInputTabelle")) {
  return QString::fromStdString(testsupport::errorTextOf([&] {
    const auto con = std::make_shared<data::Connection>();
    con->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + datei);
    con->Execute(sql);
  }));
}

// A bad sector without a bad disk: put into SQLite's own system-call table (the hook of its fault
// tests), reads beyond a file's first 4 KiB fail with EIO where SQLite meets the kernel's.
sqlite3_syscall_ptr pread64 = nullptr;
ssize_t gestoert(int fd, void* puffer, size_t n, off_t ab) {
  if (ab >= 4096) return errno = EIO, -1;
  return reinterpret_cast<decltype(&gestoert)>(pread64)(fd, puffer, n, ab);
}

using Meldungsursachen = druckausgabe::EchterDruck;

TEST_F(Meldungsursachen, MessagesNameTheCauseInGerman) {
  // Root reads every folder: the unreadable one is tried as "nobody".
  const passwd* niemand = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (geteuid() == 0 && !niemand) GTEST_SKIP() << "no user \"nobody\" to read without permission";
  const auto nennt = [](const QString& text, const char* ursache) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(ursache))) << text.toStdString();
  };
  QString datei = vorlage;
  ll->StartPrintJob(0, datei, report::kToStorage);
  nennt(ll->lastError(), "Unbekannte Projektart 0");

  fenster->let_PDFArchivDatei(log.dir().file(QStringLiteral("R1.pdf")));
  druckausgabe::ladeFormular(*fenster, db, vorlage);
  testsupport::mitDateigrenze(4096, [&] { druckausgabe::dokument(*fenster, 4, vorlage, QStringLiteral("R1"), 3); });
  nennt(dialogs->messageBoxes().value(0).text, "der Datenträger ist voll");

  const QString gesperrt = log.dir().write(QStringLiteral("gesperrt/Uebergabe.mdb"), {});
  const QByteArray ordner = QFile::encodeName(QFileInfo(gesperrt).path());
  chmod(QFile::encodeName(log.dir().path()).constData(), 0711);
  chmod(ordner.constData(), 0);
  const bool gewechselt = niemand && seteuid(niemand->pw_uid) == 0;
  nennt(fehlerBei(gesperrt), "keine Berechtigung für den Ordner");
  EXPECT_TRUE(!gewechselt || seteuid(0) == 0);
  chmod(ordner.constData(), 0700);

  // Pages beyond the first 4 KiB, then read whole.
  const QString defekt = log.dir().write(QStringLiteral("defekt/Uebergabe.mdb"), {});
  ASSERT_EQ(fehlerBei(defekt, QStringLiteral("CREATE TABLE PrintInputTabelle AS SELECT randomblob(20000) AS Bild")), QString());
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  ASSERT_NE(pread64 = vfs->xGetSystemCall(vfs, "pread64"), nullptr) << "SQLite reads without pread64 here";
  vfs->xSetSystemCall(vfs, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(&gestoert));
  nennt(fehlerBei(defekt), "Lesefehler des Datenträgers");
  vfs->xSetSystemCall(vfs, "pread64", nullptr);
}

}  // namespace
