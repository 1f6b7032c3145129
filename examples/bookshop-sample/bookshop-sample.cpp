// skrivant-bookshop-sample FOLDER [ARTICLES]: writes the sample bookshop (article database and
// data file) into FOLDER, to try the stock servers on, with ARTICLES generated articles besides its
// own five (a shop's size: 1000000). Refuses to overwrite an existing bookshop.
// skrivant-bookshop-sample CONNECTION [ARTICLES]: the same bookshop in the one database a
// connection string ("DRIVER={…};…", "DSN=…", "Provider=…") opens, as the servers' "SQL-Server"
// road reads it: the bookshop's tables are made where missing; a database that holds articles
// already is refused.
// Either way it then tells the settings under which both servers read the sample. It needs nothing
// beside itself: the tables and the sample are compiled in.
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>
#include <memory>

#include "platform/data/Connection.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"
#include "schema/BookshopSample.h"
#include "schema/ServerSchema.h"

namespace {

bool isConnectionString(const QString& text) {
  static const QRegularExpression start(QStringLiteral(R"(^\s*(ODBC;|(DRIVER|DSN|FILEDSN|Provider)\s*=))"),
                                        QRegularExpression::CaseInsensitiveOption);
  return start.match(text).hasMatch();
}

// The sample in the database `text` opens; false with the reason in `error`.
bool intoDatabase(const QString& text, int artikel, QString* error) {
  try {
    const auto con = std::make_shared<data::Connection>();
    con->Open(text);
    if (!schema::createTables(*con, schema::Tables::Bookshop, error)) return false;
    if (vb::CLng(con->Execute(QStringLiteral("SELECT COUNT(*) FROM Artikel"))->Fields(vb::Variant(0))->Value()) > 0) {
      *error = QStringLiteral("the database holds articles already");
      return false;
    }
    return schema::fillBookshopSample(*con, artikel, error);
  } catch (const vb::VbError& e) {
    *error = e.description();
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = QCoreApplication::arguments();
  bool zahl = true;
  const int artikel = args.size() == 3 ? args.at(2).toInt(&zahl) : 0;
  if (args.size() < 2 || args.size() > 3 || !zahl) {
    err << "usage: skrivant-bookshop-sample FOLDER|CONNECTION [ARTICLES]\n";
    return 2;
  }
  const QString ziel = args.at(1);
  const bool datenbank = isConnectionString(ziel);
  const QDir folder(QDir(ziel).absolutePath());
  QString error;
  if (!(datenbank ? intoDatabase(ziel, artikel, &error) : schema::createBookshopSample(folder.path(), &error, artikel))) {
    err << "skrivant-bookshop-sample: " << error << "\n";
    return 1;
  }
  QTextStream out(stdout);
  const char* lesen = "Both servers read it when the settings of application \"Tarnelo\", section \"LagerAnfrage\", hold\n";
  if (datenbank)
    out << "Sample bookshop written to the database of\n  " << ziel << "\n" << lesen << "  Type=SQL-Server\n  ODBC_Connect=\""
        << ziel << "\"\n(in double quotes: without them the settings end the value at its first \";\").\n";
  else
    out << "Sample bookshop written to " << folder.path() << "\n" << lesen << "  Type=MDB\n  DBName="
        << folder.filePath(schema::kSampleArtikelDatei) << "\n(the data file " << schema::kSampleDatenDatei
        << " is found next to it).\n";
  out << "Copy 3-446-23456-X for an article in stock, 3-15-012345-3 for a valid ISBN that the shop does not carry.\n";
  return 0;
}
