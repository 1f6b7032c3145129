// A shop set up on PostgreSQL as the host guide tells it, with nothing but an installed prefix:
// the superuser's statements, then the host's tables and the sample bookshop by the prefix's
// programs, run from a scratch folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "platform/data/Connection.h"
#include "tests/hosts/Installation.h"
#include "tests/support/Backends.h"
#include "tests/support/RecordRows.h"

TEST(Installation, GuidesShopSetUpOnPostgreSqlNeedsOnlyThePrefix) {
  testsupport::TempDir tmp;
  const QString prefix = tmp.file(QStringLiteral("prefix"));
  const auto installiert = testsupport::installieren(prefix, QStringLiteral("Runtime"));
  ASSERT_TRUE(installiert.ok()) << installiert.ausgabe.toStdString();
  testsupport::BackendDatabase server(testsupport::Backend::PostgreSql);
  SKRIVANT_REQUIRE_DATABASE(server);

  QFile guide(QStringLiteral(SKRIVANT_SOURCE_DIR "/docs/hosts.md"));
  ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
  const QString superuser = QRegularExpression(QStringLiteral("PostgreSQL, as the server's superuser.*?```sql\\n(.*?)```"),
                                               QRegularExpression::DotMatchesEverythingOption)
                                .match(QString::fromUtf8(guide.readAll())).captured(1);
  ASSERT_TRUE(superuser.contains(QLatin1String("CREATE DATABASE buchladen"))) << superuser.toStdString();
  for (const QString& anweisung : superuser.split(QRegularExpression(QStringLiteral(";\\s*")), Qt::SkipEmptyParts))
    server.open()->Execute(anweisung);

  // The guide's strings with its login, on the private server's socket.
  const auto datenbank = [&](const char* name) {
    return server.connectionString().replace(QRegularExpression(QStringLiteral("Database=.*$")),
                                             QStringLiteral("Database=%1;Username=skrivant;Password=…").arg(QLatin1String(name)));
  };
  QProcessEnvironment umgebung;
  umgebung.insert(QStringLiteral("PATH"), prefix + QStringLiteral("/bin:/usr/bin:/bin"));
  umgebung.insert(QStringLiteral("HOME"), tmp.path());
  const auto lauf = testsupport::ausfuehren(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-ec"), QStringLiteral("cd \"$1\"; skrivant-schema host \"$2\"; skrivant-bookshop-sample \"$3\""),
       QStringLiteral("sh"), tmp.path(), datenbank("laden"), datenbank("buchladen")},
      120, umgebung);
  ASSERT_TRUE(lauf.ok()) << lauf.ausgabe.toStdString();
  EXPECT_TRUE(lauf.ausgabe.contains(QStringLiteral("ODBC_Connect=\"%1\"").arg(datenbank("buchladen")))) << lauf.ausgabe.toStdString();

  const auto zeilen = [&](const char* name, const char* sql) {
    auto con = std::make_shared<data::Connection>();
    con->Open(datenbank(name));
    return testsupport::recordRows(*con->Execute(QString::fromUtf8(sql)));
  };
  EXPECT_EQ(zeilen("laden", "SELECT COUNT(*) FROM Auftrag_Formular_Neu"), QStringList{"0"});
  EXPECT_EQ(zeilen("buchladen", "SELECT Artikelident, ISBN, Matchcode FROM Artikel ORDER BY Artikelident"),
            (QStringList{"1001|9783446234567|Stadt der Bücher", "1002|3499227444|Das Parfum", "1003|9791000000015|Notenheft",
                         "1004|NULL|Geschenkpapier", "1005|4006381333931|Textmarker"}));
  EXPECT_EQ(zeilen("buchladen", "SELECT FilialNr, Bezeichnung FROM Artikel_Filialen ORDER BY FilialNr"),
            (QStringList{"1|Hauptstelle", "2|Nord"}));
}
