// A shop set up on PostgreSQL as the host guide tells it, with nothing but an installed prefix:
// the superuser's statements, then the host's tables and the sample bookshop by the prefix's
// programs, run from a scratch folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "tests/hosts/Installation.h"
#include "tests/support/Backends.h"
#include "tests/support/RecordRows.h"

namespace {

// The statements of the guide's block that the server's superuser runs.
QStringList superuserStatements() {
  QFile datei(QStringLiteral(SKRIVANT_SOURCE_DIR "/docs/hosts.md"));
  datei.open(QIODevice::ReadOnly);
  static const QRegularExpression block(QStringLiteral("PostgreSQL, as the server's superuser.*?```sql\\n(.*?)```"),
                                        QRegularExpression::DotMatchesEverythingOption);
  return block.match(QString::fromUtf8(datei.readAll())).captured(1).split(QRegularExpression(QStringLiteral(";\\s*")), Qt::SkipEmptyParts);
}

QStringList rows(data::Connection& con, const QString& sql) {
  data::Recordset rs;
  rs.Open(sql, vb::Variant(con.shared_from_this()));
  return testsupport::recordRows(rs);
}

}  // namespace

TEST(Installation, GuidesShopSetUpOnPostgreSqlNeedsOnlyThePrefix) {
  testsupport::TempDir tmp;
  const QString prefix = tmp.file(QStringLiteral("prefix"));
  const auto installiert = testsupport::installieren(prefix, QStringLiteral("Runtime"));
  ASSERT_TRUE(installiert.ok()) << installiert.ausgabe.toStdString();
  testsupport::BackendDatabase server(testsupport::Backend::PostgreSql);
  SKRIVANT_REQUIRE_DATABASE(server);

  const QStringList anweisungen = superuserStatements();
  ASSERT_EQ(anweisungen.size(), 3);
  for (const QString& anweisung : anweisungen) server.open()->Execute(anweisung);

  // The guide's strings, on the private server's socket; the login is the guide's own.
  const auto datenbank = [&](const char* name) {
    return QString(server.connectionString())
        .replace(QRegularExpression(QStringLiteral("Database=.*$")),
                 QStringLiteral("Database=%1;Username=skrivant;Password=…").arg(QLatin1String(name)));
  };
  QProcessEnvironment umgebung;
  umgebung.insert(QStringLiteral("PATH"), prefix + QStringLiteral("/bin:/usr/bin:/bin"));
  umgebung.insert(QStringLiteral("HOME"), tmp.file(QStringLiteral("home")));
  const auto lauf = testsupport::ausfuehren(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-ec"), QStringLiteral("cd \"$1\"; skrivant-schema host \"$2\"; skrivant-bookshop-sample \"$3\""),
       QStringLiteral("sh"), tmp.path(), datenbank("laden"), datenbank("buchladen")},
      120, umgebung);
  ASSERT_TRUE(lauf.ok()) << lauf.ausgabe.toStdString();
  EXPECT_TRUE(lauf.ausgabe.contains(QStringLiteral("ODBC_Connect=\"%1\"").arg(datenbank("buchladen")))) << lauf.ausgabe.toStdString();

  const auto ladenVerbindung = std::make_shared<data::Connection>();
  ladenVerbindung->Open(datenbank("laden"));
  EXPECT_EQ(rows(*ladenVerbindung, QStringLiteral("SELECT COUNT(*) FROM Auftrag_Formular_Neu")), QStringList{"0"});
  const auto buchVerbindung = std::make_shared<data::Connection>();
  buchVerbindung->Open(datenbank("buchladen"));
  EXPECT_EQ(rows(*buchVerbindung, QStringLiteral("SELECT Artikelident, ISBN, Matchcode FROM Artikel ORDER BY Artikelident")),
            (QStringList{"1001|9783446234567|Stadt der Bücher", "1002|3499227444|Das Parfum", "1003|9791000000015|Notenheft",
                         "1004|NULL|Geschenkpapier", "1005|4006381333931|Textmarker"}));
  EXPECT_EQ(rows(*buchVerbindung, QStringLiteral("SELECT FilialNr, Bezeichnung FROM Artikel_Filialen ORDER BY FilialNr")),
            (QStringList{"1|Hauptstelle", "2|Nord"}));
  EXPECT_EQ(rows(*buchVerbindung, QStringLiteral("SELECT Wert FROM Vorgaben WHERE FeldName = 'libriadressnr'")), QStringList{"70001"});
}
