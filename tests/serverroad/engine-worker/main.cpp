// A second engine process for the tests that need two.
//   engine-worker sperren CONNECTION NAME: holds the lock NAME of the database, says "gehalten" and
//     keeps it until it is killed or its input ends.
//   engine-worker kleinteile HOST UEBERGABE DATEN: an engine of its own prints the queue of the
//     hand-over database UEBERGABE (DruckeKleinteile) with groups 1, 2, 4 and 6 on HOST and DATEN
//     as its data directory. It says "bereit" and waits for a line first, so that two start at
//     once; then "GetExitCode=<n>".
// Exit 0 when it ran, 1 with the error on stderr, 2 for wrong arguments.
#include <QApplication>
#include <cstdio>

#include "automation/Application.h"
#include "foundation/clsConnectionHandler.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseLock.h"
#include "platform/vb/VbError.h"

namespace {

bool zeileAbwarten(const char* meldung) {
  std::puts(meldung);
  std::fflush(stdout);
  char zeile[8];
  return std::fgets(zeile, sizeof zeile, stdin) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  try {
    if (args.size() == 4 && args[1] == QLatin1String("sperren")) {
      auto con = std::make_shared<data::Connection>();
      con->Open(args[2]);
      const auto sperre = data::DatabaseLock::acquire(con, args[3], 0);
      if (!sperre) return 1;
      zeileAbwarten("gehalten");
      return 0;
    }
    if (args.size() != 5 || args[1] != QLatin1String("kleinteile")) return 2;
    auto verbindungen = std::make_shared<clsConnectionHandler>();
    for (const short gruppe : {short(1), short(2), short(4), short(6)}) verbindungen->let_SQLGruppe_DB_OpenConnection(gruppe, args[2]);
    auto anwendung = std::make_shared<Application>();
    anwendung->set_ConnectList(vb::Variant(verbindungen));
    anwendung->let_Datenverzeichnis(args[4]);
    anwendung->SetDataBaseName(args[3]);
    if (!zeileAbwarten("bereit")) return 2;
    bool vorschau = false;
    anwendung->DruckeKleinteile(vorschau);
    std::printf("GetExitCode=%d\n", int(anwendung->GetExitCode()));
  } catch (const vb::VbError& e) {
    std::fprintf(stderr, "engine-worker: %ld %s\n", long(e.number()), qPrintable(e.description()));
    return 1;
  }
  return 0;
}
