// A second engine process for the tests that need two (an error it does not trap aborts it, told).
//   engine-worker sperren CONNECTION NAME: holds the lock NAME of the database, says "gehalten" and
//     keeps it until it is killed or its input ends.
//   engine-worker kleinteile HOST UEBERGABE DATEN: says "bereit" and waits for a line, so that two
//     start at once; prints the queue of the hand-over database UEBERGABE, groups 1, 2, 4 and 6 on
//     HOST, data directory (and the local path under it) DATEN; says "GetExitCode=<n>".
#include <QApplication>
#include <QFile>
#include <cstdio>

#include "automation/Application.h"
#include "foundation/clsConnectionHandler.h"
#include "platform/data/DatabaseLock.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList a = QCoreApplication::arguments();
  const auto warten = [](const char* meldung) {
    std::puts(meldung);
    std::fflush(stdout);
    char zeile[8];
    return std::fgets(zeile, sizeof zeile, stdin) != nullptr;
  };
  if (a.size() == 4 && a[1] == QLatin1String("sperren")) {
    auto con = std::make_shared<data::Connection>();
    con->Open(a[2]);
    return data::DatabaseLock::acquire(con, a[3], 0) && warten("gehalten") ? 0 : 1;
  }
  if (a.size() != 5 || a[1] != QLatin1String("kleinteile")) return 2;
  qputenv("XDG_DATA_HOME", QFile::encodeName(a[4] + QStringLiteral("xdg")));
  auto verbindungen = std::make_shared<clsConnectionHandler>();
  for (const short g : {short(1), short(2), short(4), short(6)}) verbindungen->let_SQLGruppe_DB_OpenConnection(g, a[2]);
  auto anwendung = std::make_shared<Application>();
  anwendung->set_ConnectList(vb::Variant(verbindungen));
  anwendung->let_Datenverzeichnis(a[4]);
  anwendung->SetDataBaseName(a[3]);
  bool vorschau = false;
  if (!warten("bereit")) return 2;
  anwendung->DruckeKleinteile(vorschau);
  std::printf("GetExitCode=%d\n", int(anwendung->GetExitCode()));
  return 0;
}
