// The stock servers on a bookshop database of each backend (the sample's rows), reached through
// the settings' ODBC connection: TarneloDCOM's records, TarneloSrv's look-up with its ISBN stack,
// the branch sync's upload through the saved query and download of the other branches, and both
// servers across a restart of the database server.
#include <gtest/gtest.h>

#include <QSettings>

#include "platform/data/Connection.h"
#include "schema/BookshopSample.h"
#include "stockservers/remote/Application.h"
#include "stockservers/remote/Form1.h"
#include "stockservers/tray/Application.h"
#include "stockservers/tray/Form1.h"
#include "stockservers/tray/frmInfoWin.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/serverroad/lager/Filialabgleich.h"
#include "tests/stockservers/remote/Buchladen.h"
#include "tests/support/Backends.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/WebStub.h"

using testsupport::Backend;

namespace {

// Runs once per backend: each test gets a new bookshop database with the sample's rows, and the
// saved settings point both stock servers at that database through its connection string.
class Lager : public ::testing::TestWithParam<Backend> {
 protected:
  // The database and its rows exist before any server is built. The Tarnelo settings scope is
  // cleared before the values below are saved, so no key from an earlier test or backend stays
  // behind.
  void SetUp() override {
    SKRIVANT_REQUIRE_DATABASE(db);
    ASSERT_TRUE(db.create(schema::Tables::Bookshop)) << db.failure();
    con = db.open();
    for (const QString& zeile : schema::sampleArtikelRows() + schema::sampleDatenRows()) con->Execute(zeile);
    buchladen::umgebung();
    QSettings(QStringLiteral("Tarnelo"), QStringLiteral("Tarnelo")).clear();
    SaveSetting(QStringLiteral("LagerAnfrage"), QStringLiteral("Type"), QStringLiteral("SQL-Server"));
    // ODBC_Connect carries this backend's connection string, so the servers reach this test's
    // database and no other.
    SaveSetting(QStringLiteral("LagerAnfrage"), QStringLiteral("ODBC_Connect"), db.connectionString());
    SaveSetting(QStringLiteral("LagerAnfrage"), QStringLiteral("InISBNStapel"), QStringLiteral("1"));
    // Each of these LagerServer options is set to 1; the expected field strings below include
    // ordered, reserved and branch values.
    for (const char* option : {"SelectBestellte", "SelectReservierte", "SelectFilialen"})
      SaveSetting(QStringLiteral("LagerServer"), QString::fromLatin1(option), QStringLiteral("1"));
  }
  // Rows read through the fixture's own connection, each joined with "|" as the expectations spell
  // them.
  QStringList zeilen(const QString& sql) const { return enginetest::zeilen(*con, sql); }

  testsupport::BackendDatabase db{GetParam()};
  std::shared_ptr<data::Connection> con;
};

INSTANTIATE_TEST_SUITE_P(Backends, Lager, testsupport::allBackends(), testsupport::backendName);

}  // namespace

TEST_P(Lager, TarneloDcomFillsRecordsWithBranchesAndByTitleNumber) {
  dcom::Form1 form;
  // infofelder runs before any record, as a client asks first; its answer lists the field numbers
  // that each record gets back.
  auto app = std::make_shared<dcom::Application>();
  // A client asks first which fields the server fills; the server reads its branches and suppliers.
  EXPECT_EQ(app->infofelder(), QStringLiteral("70:am Lager|80:Bestellt|81:Reserviert|82:Abholfach|83:offene Bestellung|84:Filialen|"));
  // The branch part for a record whose number matches nothing: every branch shows n.v.
  const QString keineFilialen = QStringLiteral("Hauptstelle:n.v. - Nord:n.v. - ");  // for an unknown number
  // Two records whose ISBN search finds nothing (each logs a line below) still get stock 2 and
  // ordered 4, so they expect the same fields.
  const QString parfum = QStringLiteral("2|4|0|0||") + keineFilialen;
  const QList<std::pair<QString, QString>> faelle = {  // the record and its fields 70, 80 to 84
      {buchladen::satz("3-446-23456-X"), "5|3|3|1|2|Hauptstelle:4 - Nord:1 - "},
      {buchladen::satz("978-3-499-22744-8"), "2|4|0|0||Hauptstelle:n.v. - Nord:3 - "},
      {buchladen::satz("3-15-012345-3", "LB123456"), parfum},
      {buchladen::satz("3150123453", "KN98765", "KN98765"), parfum},
      {buchladen::satz("x\\' OR 1=1 #", "LB123456' OR '1'='1"), QStringLiteral("0|0|0|0|0|") + keineFilialen},
  };
  // Only log text written by the look-ups below is compared, not what was already there.
  const qsizetype logVorher = form.InfoText().size();
  for (const auto& [satz, erwartet] : faelle) {
    const QString ergebnis = app->AddInfo(satz);
    QStringList felder;
    for (const int feld : {70, 80, 81, 82, 83, 84}) felder << buchladen::feld(ergebnis, feld);
    EXPECT_EQ(felder.join(QLatin1Char('|')).toStdString(), erwartet.toStdString()) << satz.toStdString();
  }
  // A record not found by ISBN logs its number in the 10-digit and the 13-digit form; the two
  // records expecting parfum write this same line.
  const QString nichtGefunden = QStringLiteral("Suche nach 3150123453u. 9783150123454 ohne Ergebnis\r\n");
  EXPECT_EQ(form.InfoText().mid(logVorher).toStdString(),
            (nichtGefunden + nichtGefunden + QStringLiteral("Suche nach x\\' OR 1=1 #u. x\\' OR 1=1 # ohne Ergebnis\r\n"))
                .toStdString());
}

TEST_P(Lager, TarneloSrvLooksUpAndStacksUnknownNumbers) {
  ::Form1 form;
  ::Application app;
  // SearchArtNr takes a non-const QString, so the number is copied first; the text returned is the
  // info window after that one search.
  const auto suche = [&](const char* nummer) {
    QString nr = QString::fromLatin1(nummer);
    app.SearchArtNr(nr);
    return app.InfoWin()->Text().toStdString();
  };
  // A hit shows the number in 13 digits with the title, then stock, open orders, orders, open
  // reservations and the pick-up shelf.
  EXPECT_EQ(suche("3-446-23456-X"),
            "9783446234567 Stadt der Bücher\r\nLagerbestand: 5\r\noffen bestellt: 2\r\nbestellt: 3\r\n"
            "offene Reservierungen: 3\r\nim Abholfach: 1\r\n");
  // Three spellings of one unknown number, each answered with its normalized form.
  EXPECT_EQ(suche("3-15-012345-3"), "3150123453\r\nArtikel nicht im Lager vorhanden");
  EXPECT_EQ(suche("978-3-15-012345-4"), "9783150123454\r\nArtikel nicht im Lager vorhanden");
  EXPECT_EQ(suche("3150123453"), "3150123453\r\nArtikel nicht im Lager vorhanden");
  // The stack keeps one row per normalized number: 3150123453 was searched twice but is stored
  // once, and the 13-digit form has its own row.
  EXPECT_EQ(zeilen(QStringLiteral("SELECT ISBN, Min, Max, MEnge, MengeÜbernommen FROM Artikel_ISBN_Stapel ORDER BY ID")),
            QStringList({"3150123453|0|0|0|0", "9783150123454|0|0|0|0"}));
  // Only the first of the four searches found an article.
  EXPECT_EQ(app.Treffer(), 1);
  EXPECT_FALSE(form.InfoText().endsWith(QStringLiteral("\r\n"))) << form.InfoText().toStdString();
}

TEST_P(Lager, BranchSyncUploadsThroughTheSavedQueryAndStoresTheOtherBranches) {
  testsupport::WebStub web;
  // Each branch record is branch;stock;reserved;ordered;timestamp;number. Example:
  // "7;12;1;0;20261209095900;I3446234567" becomes the row 7|3446234567|12|1|0|20261209095900.
  web.infotimestamp = {"7;12;1;0;20261209095900;I3446234567<br>2;9;0;1;20261209095800;I3499227444<br>"
                       "8;1;0;0;20261209095600;EO'Brien') OR 1=1 --"};
  // The infotimestamp request carries ts=20261202091500, the LetztUpdate value that the sample's
  // branch 2 row keeps.
  const QString kopf = QStringLiteral("action=update&customer=1&store=10000&isbn=");
  EXPECT_EQ(lagertest::syncPass(web).join(QLatin1Char('\n')).toStdString(),
            QStringList({kopf + "I9783446234567&stock=5&reserved=3&ordered=5", kopf + "EA0004711&stock=7&reserved=0&ordered=0",
                         "action=infotimestamp&customer=1&ownstore=10000&ts=20261202091500"})
                .join(QLatin1Char('\n'))
                .toStdString());
  // The queue is empty once its articles are uploaded.
  EXPECT_EQ(zeilen(QStringLiteral("SELECT COUNT(*) FROM Artikel_geändert")), QStringList({"0"}));
  EXPECT_EQ(zeilen(QStringLiteral("SELECT FilialNr, ISBN, Bestand, Reserviert, Bestellt, LetztUpdate FROM "
                                  "Artikel_Filialbestände WHERE FilialNr IN (2, 7, 8) ORDER BY FilialNr, ISBN")),
            QStringList({"2|344623456X|1|1|0|20261202091500", "2|3499227444|9|0|1|20261209095800",
                         "7|3446234567|12|1|0|20261209095900", "8|EO'Brien') OR 1=1 --|1|0|0|20261209095600"}));
}

// A queue with only the four columns the hosts know: a stock the host changes while its article
// is being sent goes out in the same pass, and the queue ends empty.
TEST_P(Lager, BranchSyncOnTheHostsQueueSendsAStockChangedDuringThePass) {
  // The queue is rebuilt with only the four columns the hosts know.
  con->Execute(QStringLiteral("DROP TABLE Artikel_geändert"));
  con->Execute(QStringLiteral("CREATE TABLE Artikel_geändert (Artikelident INTEGER, updated SMALLINT, gelöscht SMALLINT, ISBN VARCHAR(20))"));
  const QString einreihen = QStringLiteral("INSERT INTO Artikel_geändert (Artikelident, updated, gelöscht) VALUES (1004, 0, 0)");
  con->Execute(einreihen);
  testsupport::WebStub web;
  // At the first request, before answering, the host sets article 1004's stock to 42 and queues it
  // again. This is a change made while that article is being sent.
  web.respond = [&](const testsupport::WebStub::Request& r, int i) {
    if (i == 0) {
      con->Execute(QStringLiteral("UPDATE Artikel SET Bestand=42 WHERE Artikelident=1004"));
      con->Execute(einreihen);
    }
    // Answering "nix" to infotimestamp means no branch data is stored; every other request gets
    // OK.
    return testsupport::WebStub::Response{200, r.value(QStringLiteral("action")) == QLatin1String("infotimestamp") ? "nix" : "OK"};
  };
  const QStringList gesendet = lagertest::syncPass(web);
  // Article 1004 goes out twice in the one pass: first with the old stock 7, then with 42.
  EXPECT_EQ(gesendet.filter(QStringLiteral("isbn=EA0004711&stock=")).join(QLatin1Char(' ')).toStdString(),
            "action=update&customer=1&store=10000&isbn=EA0004711&stock=7&reserved=0&ordered=0 "
            "action=update&customer=1&store=10000&isbn=EA0004711&stock=42&reserved=0&ordered=0");
  EXPECT_EQ(zeilen(QStringLiteral("SELECT COUNT(*) FROM Artikel_geändert")), QStringList({"0"}));
}

// A nightly restart of the server between two look-ups of each server: the look-up that meets
// the lost connection tells the client and the log the database's words, the next answers again.
TEST_P(Lager, BothServersAnswerAgainAfterTheServerRestarted) {
  if (GetParam() == Backend::Sqlite) GTEST_SKIP() << "an SQLite file has no server connection to lose";
  // Generic over the form and query types, so it serves both servers. The first answer is as
  // expected. The answer after the break, and the log text it writes, both name the lost
  // connection. The answer after that is as expected again.
  const auto ueberDenNeustart = [&](const auto& form, const auto& abfrage, const std::string& erwartet) {
    ASSERT_EQ(abfrage(), erwartet);
    ASSERT_TRUE(db.breakConnections()) << db.failure();
    const qsizetype vorher = form.InfoText().size();
    EXPECT_TRUE(testsupport::tellsLostConnection(GetParam(), abfrage()));
    const std::string log = form.InfoText().mid(vorher).toStdString();
    EXPECT_TRUE(testsupport::tellsLostConnection(GetParam(), log)) << log;
    EXPECT_EQ(abfrage(), erwartet);
  };
  {
    dcom::Form1 form;
    auto app = std::make_shared<dcom::Application>();
    app->infofelder();
    // The error words and the field are joined: a normal answer is just the stock "5", and a
    // failing call gives the database's words.
    const auto bestand = [&] {  // the call that meets the loss raises it: its words, or the stock
      std::string b;
      const std::string fehler = testsupport::errorTextOf([&] { b = buchladen::feld(app->AddInfo(buchladen::satz("3-446-23456-X")), 70).toStdString(); });
      return fehler + b;
    };
    ueberDenNeustart(form, bestand, "5");
  }
  ::Form1 form;
  ::Application app;
  ueberDenNeustart(
      form,
      [&] {
        QString nr = QStringLiteral("3-446-23456-X");
        app.SearchArtNr(nr);
        // Only the first two lines (number with title, and stock) are compared.
        return app.InfoWin()->Text().section(QStringLiteral("\r\n"), 0, 1).toStdString();
      },
      "9783446234567 Stadt der Bücher\r\nLagerbestand: 5");
}
