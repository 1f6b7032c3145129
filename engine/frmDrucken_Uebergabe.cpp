// The hand-over database serves one job at a time. One print window keeps that within a process;
// engine processes of several hosts (or workstations) that share the file keep it through a lock
// on the file, which goes with its process.
#include "engine/frmDrucken.h"
#include "foundation/clsConnectionHandler.h"
#include "foundation/modFiles.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseLock.h"
#include "platform/vb/ErrorStyle.h"
#include "platform/vb/PathResolver.h"

namespace {

const QString kSperre = QStringLiteral("PrintInputTabelle");

}  // namespace

void frmDrucken::UebergabeOeffnen(clsConnectionHandler& verbindungen, const QString& datei) {
  verbindungen.let_SQLGruppe_DB_Provider(kUebergabeGruppe, QStringLiteral("Microsoft.Jet.OLEDB.4.0;"));
  verbindungen.let_SQLGruppe_DB_Properties(kUebergabeGruppe, QStringLiteral("Jet OLEDB:System database"),
                                           vb::folderPart(datei) + QStringLiteral("SYSTEM.MDW"));
  verbindungen.let_SQLGruppe_DB_OpenConnection(kUebergabeGruppe, QStringLiteral("Data Source=") + data::connectionValue(datei));
}

std::shared_ptr<data::DatabaseLock> frmDrucken::UebergabeBelegen(const std::shared_ptr<data::Connection>& con) {
  if (auto gehalten = m_Uebergabesperre.lock(); gehalten && m_UebergabesperreDatei == Uebergabedatei()) return gehalten;
  std::shared_ptr<data::DatabaseLock> sperre;
  if (const auto e = vb::ignoreErrors([&] { sperre = data::DatabaseLock::acquire(con, kSperre, data::Connection::kBusyTimeoutMs); })) {
    JobFehler(QStringLiteral("Die Übergabedatei '%1' kann nicht für den Druckauftrag gesperrt werden: %2")
                  .arg(Uebergabedatei(), e->description()));
    return nullptr;
  }
  if (!sperre) {
    JobFehler(QStringLiteral("Die Übergabedatei '%1' wird von einem anderen Druckauftrag benutzt und war nach %2 "
                             "Sekunden noch nicht frei; gedruckt wurde nichts.")
                  .arg(Uebergabedatei())
                  .arg(data::Connection::kBusyTimeoutMs / 1000));
    return nullptr;
  }
  m_Uebergabesperre = sperre;
  m_UebergabesperreDatei = Uebergabedatei();
  return sperre;
}

bool frmDrucken::UebergabeBelegt() const {
  bool belegt = false;
  // A file that is not there or cannot be asked is no other job's: the job tells why.
  if (m_Uebergabesperre.expired() && DateiExistiert(Uebergabedatei()))
    vb::ignoreErrors([&] { belegt = data::DatabaseLock::isHeld(vb::resolvePath(Uebergabedatei()), kSperre); });
  return belegt;
}
