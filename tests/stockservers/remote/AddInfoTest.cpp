// TarneloDCOM's Application in process, on the sample bookshop's SQLite files and its real window
// (offscreen).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include "platform/vb/VbError.h"
#include "stockservers/common/TrayArea.h"
#include "stockservers/remote/Application.h"
#include "stockservers/remote/Form1.h"
#include "tests/stockservers/remote/Buchladen.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Leitfaden.h"
#include "tests/support/RequireTool.h"

namespace {

using buchladen::feld;
using buchladen::satz;
using vb::Variant;

// Runs `sql` on a file; the first column of the first row, or -1.
int sqlite(const QString& datei, const QString& sql) {
  // Stays -1 when the file does not open, the statement fails or it yields no row. So a DELETE,
  // UPDATE or INSERT also gives -1.
  int wert = -1;
  {
    // The connection lives only inside this block. The database and query handles must be gone
    // before removeDatabase below, or Qt keeps the connection in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pruefung"));
    db.setDatabaseName(datei);
    if (db.open()) {
      QSqlQuery q(db);
      // Only the first column of the first row is read. toInt turns text that is no number into 0.
      if (q.exec(sql) && q.next()) wert = q.value(0).toInt();
    }
  }
  // Removing the named connection lets the next call add "pruefung" again without a
  // duplicate-connection warning.
  QSqlDatabase::removeDatabase(QStringLiteral("pruefung"));
  return wert;
}

// Each test gets its own sample shop, built when the fixture is made. It also gets a Form1 and an
// Application. Application's calls write into the form's log, labels and tray icon, as the tests
// check.
class AddInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A sample that failed to build stops the test here, with its reason as the message.
    ASSERT_TRUE(laden.ok) << laden.fehler;
    // The form is made before the Application, so anything the Application writes has a window to
    // land in.
    form = std::make_unique<dcom::Form1>();
    app = std::make_shared<dcom::Application>();
  }
  void TearDown() override {
    // The teardown order is reversed, so the Application goes first while the form it writes to
    // still exists.
    app.reset();
    form.reset();
  }
  // The log lines a call added.
  QString neuImLog(const std::function<void()>& aufruf) {
    // The call's lines are taken as everything past the old length. This holds only as long as the
    // log is just appended to while aufruf runs.
    const qsizetype vorher = form->InfoText().size();
    aufruf();
    return form->InfoText().mid(vorher);
  }

  // Declared first, so the sample outlives the form and the Application, which were already reset
  // in TearDown.
  buchladen::Beispiel laden;
  std::unique_ptr<dcom::Form1> form;
  std::shared_ptr<dcom::Application> app;
};

TEST_F(AddInfoTest, RecordsGetTheirArticlesFiguresAndUnsafeTextStaysInItsLiteral) {
  // Field 84 appears in this list only when the shop has branches; the branch test below shows the
  // list without it.
  ASSERT_EQ(app->infofelder(), QStringLiteral("70:am Lager|80:Bestellt|81:Reserviert|82:Abholfach|83:offene Bestellung|84:Filialen|"));
  const QString keineFilialen = QStringLiteral("Hauptstelle:n.v. - Nord:n.v. - ");
  // The expected fields for the title-number cases: the figures of the EAN case, with no branch
  // stock.
  const QString parfum[] = {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0"), QString(), keineFilialen};
  // Each case gives its record, the six info fields expected in the order of felder below, and the
  // exact log text. An empty log marks a direct hit.
  const struct {
    const char* name;
    QString satz;
    QString erwartet[6];  // fields 70, 80, 81, 82, 83, 84
    QString log;          // what the call adds to the log
  } faelle[] = {
      {"ISBN-10 with hyphens finds the article stored under its 978 form",
       satz(QStringLiteral("3-446-23456-X")),
       {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("Hauptstelle:4 - Nord:1 - ")},
       QString()},
      {"EAN-13 finds the article stored as ISBN-10; only BE orders leave field 83 as sent",
       satz(QStringLiteral("978-3-499-22744-8")),
       {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0"), QString(),
        QStringLiteral("Hauptstelle:n.v. - Nord:3 - ")},
       QString()},
      {"Null stock and no orders read 0",
       satz(QStringLiteral("9791000000015")),
       {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), keineFilialen},
       QString()},
      {"unknown ISBN",
       satz(QStringLiteral("3-15-012345-3")),
       {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), keineFilialen},
       QStringLiteral("Suche nach 3150123453u. 9783150123454 ohne Ergebnis\r\n")},
      {"unknown ISBN found by its title number at the wholesaler of LibriAdressNr",
       satz(QStringLiteral("3-15-012345-3"), QStringLiteral("LB123456")),
       {parfum[0], parfum[1], parfum[2], parfum[3], parfum[4], parfum[5]},
       QStringLiteral("Suche nach 3150123453u. 9783150123454 ohne Ergebnis\r\n")},
      {"title number at the wholesaler of KNOAdressNr",
       satz(QStringLiteral("3150123453"), QStringLiteral("KN98765"), QStringLiteral("KN98765")),
       {parfum[0], parfum[1], parfum[2], parfum[3], parfum[4], parfum[5]},
       QStringLiteral("Suche nach 3150123453u. 9783150123454 ohne Ergebnis\r\n")},
      {"ISSN in EAN-13 form is looked up like any number",
       satz(QStringLiteral("9771234567003")),
       {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), keineFilialen},
       QStringLiteral("Suche nach 9771234567003u. 9771234567003 ohne Ergebnis\r\n")},
      {"empty field 3",
       satz(QString()),
       {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), keineFilialen},
       QStringLiteral("Suche nach u.  ohne Ergebnis\r\n")},
      {"SQL in field 3",
       satz(QStringLiteral("x' OR '1'='1")),
       {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), keineFilialen},
       QStringLiteral("Suche nach x' OR '1'='1u. x' OR '1'='1 ohne Ergebnis\r\n")},
      {"SQL in fields 40 and 41",
       satz(QStringLiteral("3150123453"), QStringLiteral("LB123456' OR '1'='1"), QStringLiteral("x'); DELETE FROM Artikel; --")),
       {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), keineFilialen},
       QStringLiteral("Suche nach 3150123453u. 9783150123454 ohne Ergebnis\r\n")},
      {"a megabyte in field 3, quoted short",
       satz(QString(1024 * 1024, QLatin1Char('7'))),
       {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), keineFilialen},
       QStringLiteral("Suche nach %1…u. %1… ohne Ergebnis\r\n").arg(QString(kZitatZeichen, QLatin1Char('7')))},
  };
  // The expected counters. For the 11 cases, three have an empty log, so the labels should end at
  // 11 requests and 3 hits. Title-number finds log a failed search first and so are not counted as
  // hits.
  int anfragen = 0;
  int treffer = 0;
  for (const auto& f : faelle) {
    // Failures inside the loop are labelled with the case's name.
    SCOPED_TRACE(f.name);
    QString ergebnis;
    // One call both fills ergebnis and yields the log text it added.
    EXPECT_EQ(neuImLog([&] { ergebnis = app->AddInfo(f.satz); }), f.log);
    const int felder[] = {70, 80, 81, 82, 83, 84};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(feld(ergebnis, felder[i]), f.erwartet[i]) << "field " << felder[i];
    // 84 separators mean the 85 fields of the sent record come back, whatever the input.
    EXPECT_EQ(ergebnis.count(QLatin1Char('|')), 84);
    // Field 3 comes back exactly as sent, even the SQL text or the megabyte. Only the log quotes
    // it short.
    EXPECT_EQ(feld(ergebnis, 3), feld(f.satz, 3));
    ++anfragen;
    if (f.log.isEmpty()) ++treffer;
    // The labels are checked after every call, so each case must move both counters by the
    // expected step.
    EXPECT_EQ(form->Label2->text(), QString::number(anfragen));
    EXPECT_EQ(form->Label3->text(), QString::number(treffer));
  }
  // The tooltip carries the same totals as the labels after the last case.
  EXPECT_EQ(form->TrayIcon->ToolTip(), QStringLiteral("Tarnelo <-> Lesomat \r\n%1 Anfragen verarbeitet \r\n%2 Treffer").arg(anfragen).arg(treffer));
  // The row counts stay as loaded, so none of the SQL text in the records changed the tables.
  EXPECT_EQ(sqlite(laden.artikel(), QStringLiteral("SELECT COUNT(*) FROM Artikel")), 5);
  EXPECT_EQ(sqlite(laden.artikel(), QStringLiteral("SELECT COUNT(*) FROM [Artikel Einkauf]")), 2);
}

TEST_F(AddInfoTest, ValuesGoInFrontOfWhatTheFieldHoldsAndUntickedOptionsLeaveFieldsAsSent) {
  // The answer is not needed here. The call is made before AddInfo, as in every use.
  app->infofelder();
  form->blnAuchBestellte->setChecked(false);
  form->blnAuchReservierte->setChecked(false);
  form->blnAuchFilialen->setChecked(false);
  // split indexes from 0, so field n is felder[n-1]. felder[69] is field 70, and 79 to 83 are
  // fields 80 to 84.
  QStringList felder = satz(QStringLiteral("344623456X")).split(QLatin1Char('|'));
  felder[69] = QStringLiteral("alt");
  for (int i = 79; i <= 83; ++i) felder[i] = QStringLiteral("k%1").arg(i + 1);
  const QString ergebnis = app->AddInfo(felder.join(QLatin1Char('|')));
  // The stock figure 5 is put in front of the text already in field 70.
  EXPECT_EQ(feld(ergebnis, 70), QStringLiteral("5alt"));
  // With the three options unticked, fields 80 to 83 come back as sent.
  for (int i = 80; i <= 83; ++i) EXPECT_EQ(feld(ergebnis, i), QStringLiteral("k%1").arg(i));
  // Field 84 still gets a prefix, "keine Abfrage", before the sent text.
  EXPECT_EQ(feld(ergebnis, 84), QStringLiteral("keine Abfragek84"));
}

TEST_F(AddInfoTest, ARecordShorterThan85FieldsComesBackWithTheFieldsThatFit) {
  app->infofelder();
  const struct {
    int anzahl;
    QString feld70;
    QString feld84;
  } faelle[] = {{84, QStringLiteral("5"), QStringLiteral("Hauptstelle:4 - Nord:1 - ")},
                {75, QStringLiteral("5"), QString()},
                {3, QString(), QString()}};
  // With 84 fields, the last one, 84, is filled. With 75 fields, field 70 exists but 84 does not,
  // so feld gives empty. With 3 fields, no info field exists.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.anzahl);
    const QString gesendet = satz(QStringLiteral("3-446-23456-X"), {}, {}, f.anzahl);
    const QString ergebnis = app->AddInfo(gesendet);
    // The record keeps its own field count: anzahl fields come back with anzahl-1 separators.
    EXPECT_EQ(ergebnis.count(QLatin1Char('|')), f.anzahl - 1);
    EXPECT_EQ(feld(ergebnis, 3), QStringLiteral("3-446-23456-X"));
    EXPECT_EQ(feld(ergebnis, 70), f.feld70);
    EXPECT_EQ(feld(ergebnis, 84), f.feld84);
    // Below 70 fields nothing is filled, so the answer is the sent record byte for byte.
    if (f.anzahl < 70) {
      EXPECT_EQ(ergebnis, gesendet);
    }
  }
}

TEST_F(AddInfoTest, InfofelderLoadsTheBranchesOnceAndHidesTheWindowWithoutThem) {
  // Shown first, so that hiding it is observable.
  form->show();
  // -1 is what the helper gives for a statement without a result row.
  ASSERT_EQ(sqlite(laden.artikel(), QStringLiteral("DELETE FROM Artikel_Filialen")), -1);
  const QString ohne = QStringLiteral("70:am Lager|80:Bestellt|81:Reserviert|82:Abholfach|83:offene Bestellung|");
  EXPECT_EQ(app->infofelder(), ohne);
  // An empty branch table hides the window.
  EXPECT_FALSE(form->isVisible());
  // Nothing is read again.
  sqlite(laden.artikel(), QStringLiteral("INSERT INTO Artikel_Filialen (FilialNr, Bezeichnung) VALUES (3, 'Süd')"));
  // The branch list is read once per Application, so the row inserted after the first call is not
  // seen.
  EXPECT_EQ(app->infofelder(), ohne);
  // With no branch to list, field 84 stays as sent.
  EXPECT_EQ(feld(app->AddInfo(satz(QStringLiteral("3-446-23456-X"))), 84), QString());

  // A second object reads the branches it finds.
  auto zweites = std::make_shared<dcom::Application>();
  // A new Application reads the table afresh, finds the inserted branch, and shows the shared
  // window again.
  EXPECT_EQ(zweites->infofelder(), ohne + QStringLiteral("84:Filialen|"));
  EXPECT_TRUE(form->isVisible());
  // The inserted branch has no stock record for the article, so it reads n.v.
  EXPECT_EQ(feld(zweites->AddInfo(satz(QStringLiteral("3-446-23456-X"))), 84), QStringLiteral("Süd:n.v. - "));
}

TEST_F(AddInfoTest, AnAddressNumberThatIsNoNumberIsToldAndLeftAtZero) {
  // The doubled quotes are SQL escapes, so the stored value is 70001' OR '1'='1.
  sqlite(laden.daten(), QStringLiteral("UPDATE Vorgaben SET Wert = '70001'' OR ''1''=''1' WHERE FeldName = 'LibriAdressNr'"));
  const QString vorher = form->InfoText();
  app->infofelder();
  // The log now begins with "Infofelder:", then the earlier text and a line break. The next check
  // requires a further message after that.
  EXPECT_TRUE(form->InfoText().startsWith(QStringLiteral("Infofelder:") + vorher + QStringLiteral("\r\n")));
  EXPECT_GT(form->InfoText().size(), QString(QStringLiteral("Infofelder:") + vorher + QStringLiteral("\r\n")).size());
  // Libri's title number finds nothing at address 0; KNO's is still read.
  EXPECT_EQ(feld(app->AddInfo(satz(QStringLiteral("3150123453"), QStringLiteral("LB123456"))), 70), QStringLiteral("0"));
  // With "-" in field 40 and a number in field 41, the second wholesaler's lookup still answers 2.
  EXPECT_EQ(feld(app->AddInfo(satz(QStringLiteral("3150123453"), QStringLiteral("-"), QStringLiteral("KN98765"))), 70), QStringLiteral("2"));
  // The quoted text in the setting did not add or remove rows of Vorgaben.
  EXPECT_EQ(sqlite(laden.daten(), QStringLiteral("SELECT COUNT(*) FROM Vorgaben")), 4);
}

// A damaged branch table (its page zeroed, as a torn write leaves it) is the client's error: a
// field list without "84:Filialen" would read as a shop without branches.
TEST_F(AddInfoTest, ABranchTableThatCannotBeReadIsTheClientsError) {
  // rootpage is 1-based. Page 3 of 4096-byte pages starts at byte (3-1)*4096 = 8192.
  const int seite = sqlite(laden.artikel(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Artikel_Filialen'"));
  const int groesse = sqlite(laden.artikel(), QStringLiteral("PRAGMA page_size"));
  QFile f(laden.artikel());
  // The product is taken in qint64 so that large files cannot overflow int. Only the table's root
  // page is zeroed.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(qint64(seite - 1) * groesse) && f.write(QByteArray(groesse, '\0')) == groesse);
  f.close();
  // A fresh Application, so its infofelder reads the damaged table rather than a list read
  // earlier.
  dcom::Application neu;
  EXPECT_EQ(testsupport::errorTextOf([&] { neu.infofelder(); }), "Die Datenbankdatei ist beschädigt (database disk image is malformed)");
}

// MEMBER exposes info as the ProgrammLinkInfo property, readable by name as a client's link object
// would be. Q_OBJECT needs the moc include at the end.
class Kasse : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString ProgrammLinkInfo MEMBER info)

 public:
  QString info = QStringLiteral("Kasse 2, Filiale Nord");
};

TEST_F(AddInfoTest, TheClientsLinkObjectIsLoggedAndNothingLogsTheDisconnect) {
  form->hide();
  // The link object's ProgrammLinkInfo is logged on a line of its own, and the hidden window is
  // shown again.
  EXPECT_EQ(neuImLog([&] { app->set_EventClass(Variant(std::make_shared<Kasse>())); }), QStringLiteral("\r\nKasse 2, Filiale Nord"));
  EXPECT_TRUE(form->isVisible());
  // Assigning nothing logs a line beginning "Disconnet ", spelled as the code writes it.
  EXPECT_TRUE(neuImLog([&] { app->let_EventClass(Variant::nothing()); }).startsWith(QStringLiteral("\r\nDisconnet ")));
}

// Counts explicit indexes only: SQLite stores a NULL sql for the automatic ones of primary keys
// and unique constraints.
const QString kIndizes = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL");

// The file as it was before the indexes, and `danach` run on it.
void ohneIndizes(const QString& datei, const QString& danach = {}) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alt"));
    db.setDatabaseName(datei);
    // An ASSERT in a void helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL")));
    // The names are gathered first because q is reused for the DROP statements, and each exec
    // replaces its result set.
    QStringList namen;
    while (q.next()) namen << q.value(0).toString();
    for (const QString& name : namen) ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX [%1]").arg(name)));
    // Runs on the same connection after the drops.
    if (!danach.isEmpty()) ASSERT_TRUE(q.exec(danach));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("alt"));
}

// One index cannot be made: a view holds its name.
TEST(TarneloDcomSettings, AnOlderFileGetsTheMissingIndexesWhenOpened) {
  // This test runs outside the fixture, so it builds its own sample.
  buchladen::Beispiel laden;
  ASSERT_TRUE(laden.ok) << laden.fehler;
  const int alle = sqlite(laden.artikel(), kIndizes);
  // At least eight indexes must exist for the count below to show one missing.
  ASSERT_GE(alle, 8);
  // Indexes and views share SQLite's name space, so the view keeps that one index from being made.
  ohneIndizes(laden.artikel(), QStringLiteral("CREATE VIEW Artikel_ISBN_Stapel_ISBN AS SELECT 1"));

  // Made before the Application, so its index messages land in this log.
  dcom::Form1 form;
  dcom::Application app;
  // Every dropped index is made again except the one whose name the view holds.
  EXPECT_EQ(sqlite(laden.artikel(), kIndizes), alle - 1);
  EXPECT_TRUE(form.InfoText().contains(QStringLiteral("\r\nIndex Artikel_ISBN angelegt")) &&
              form.InfoText().contains(QStringLiteral("\r\nIndex Artikel_ISBN_Stapel_ISBN nicht angelegt: ")))
      << form.InfoText().toStdString();
  app.infofelder();
  EXPECT_EQ(feld(app.AddInfo(satz(QStringLiteral("3-446-23456-X"))), 70), QStringLiteral("5"));
  // Opened again, it has them: nothing more is made or told.
  const qsizetype vorher = form.InfoText().count(QStringLiteral(" angelegt"));
  dcom::Application nochmal;
  EXPECT_EQ(form.InfoText().count(QStringLiteral(" angelegt")), vorher);
}

// Another program holds the file while its indexes are missing: the server waits a second for
// it, not the busy timeout of each index, answers, and adds them when it opens the file again.
TEST(TarneloDcomSettings, AFileAnotherProgramHoldsIsAnsweredFromAtOnceAndIndexedLater) {
  // Skipped where the sqlite3 shell is missing.
  SKRIVANT_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(), "sqlite3 is not installed");
  buchladen::Beispiel laden;
  ASSERT_TRUE(laden.ok) << laden.fehler;
  const int alle = sqlite(laden.artikel(), kIndizes);
  ohneIndizes(laden.artikel());
  // BEGIN IMMEDIATE takes SQLite's write lock, so index creation gets "database is locked" while
  // reads still work.
  QProcess halter;
  halter.start(QStringLiteral("sqlite3"), {laden.artikel()});
  halter.write("BEGIN IMMEDIATE;\nSELECT 'gehalten';\n");
  // The echoed word shows the shell has run the BEGIN before it, since it runs the commands in
  // order.
  ASSERT_TRUE(halter.waitForReadyRead(10000) && halter.readAll().contains("gehalten"));

  dcom::Form1 form;
  QElapsedTimer uhr;
  // The timer spans opening, both calls and closing. The whole must stay under 5 seconds though
  // the file is held.
  uhr.start();
  {
    dcom::Application app;
    app.infofelder();
    EXPECT_EQ(feld(app.AddInfo(satz(QStringLiteral("3-446-23456-X"))), 70), QStringLiteral("5"));
  }
  EXPECT_LT(uhr.elapsed(), 5000);
  EXPECT_TRUE(form.InfoText().contains(QStringLiteral("\r\nIndex Artikel_ISBN nicht angelegt: database is locked")))
      << form.InfoText().toStdString();
  // No index was made while the lock was held.
  EXPECT_EQ(sqlite(laden.artikel(), kIndizes), 0);

  // The commit frees the lock, and .quit ends the shell before the next open.
  halter.write("COMMIT;\n.quit\n");
  ASSERT_TRUE(halter.waitForFinished(10000));
  dcom::Application wieder;
  EXPECT_TRUE(form.InfoText().contains(QStringLiteral("\r\nIndex Artikel_ISBN angelegt")));
  EXPECT_EQ(sqlite(laden.artikel(), kIndizes), alle);
}

TEST(TarneloDcomSettings, PathsWithApostrophesOpenAndTheSqlServerRoadIsTakenInAnyCase) {
  // The sample's name holds an apostrophe, a semicolon and an equals sign, which matter in SQL
  // literals and in key=value connection strings.
  buchladen::Beispiel laden(QStringLiteral("O'Brien; Laden=1"));
  ASSERT_TRUE(laden.ok) << laden.fehler;
  dcom::Form1 form;
  {
    dcom::Application app;
    EXPECT_TRUE(form.InfoText().contains(QStringLiteral("\r\nDatabase: ") + laden.artikel()));
    EXPECT_TRUE(form.InfoText().contains(QStringLiteral("\r\nDatabase: ") + laden.daten()));
    app.infofelder();
    EXPECT_EQ(feld(app.AddInfo(satz(QStringLiteral("3-446-23456-X"))), 70), QStringLiteral("5"));
  }
  SaveSetting(QStringLiteral("LagerAnfrage"), QStringLiteral("Type"), QStringLiteral("sql-server"));
  // A connection string naming no installed driver, so the constructor below throws.
  SaveSetting(QStringLiteral("LagerAnfrage"), QStringLiteral("ODBC_Connect"), QStringLiteral("DRIVER={Kein Treiber};DATABASE=tarnelo;UID=kasse;PWD={Geh;eim}"));
  EXPECT_THROW(dcom::Application(), vb::VbError);
  // The braced password is written as *** in the log, and none of its text appears anywhere in the
  // log.
  EXPECT_TRUE(form.InfoText().contains(QStringLiteral("\r\nStart to Connect: DRIVER={Kein Treiber};DATABASE=tarnelo;UID=kasse;PWD=*** ")) &&
              !form.InfoText().contains(QStringLiteral("Geh")));
  // Set back so that any later Application reads the sample files again.
  SaveSetting(QStringLiteral("LagerAnfrage"), QStringLiteral("Type"), QStringLiteral("MDB"));
}

// docs/hosts.md's member table against what the bus shows of the class.
TEST(Leitfaden, TarneloDcomTableIsTheIntrospection) {
  // The empty string expected means the documented table and the class's meta-object show no
  // difference.
  EXPECT_EQ(leitfaden::unterschiede(QStringLiteral("### `TarneloDCOM.Application`"), dcom::Application::staticMetaObject), "");
}

}  // namespace

#include "AddInfoTest.moc"
