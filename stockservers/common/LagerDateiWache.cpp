/*
 * Tracks which file each connection group's SQLite connection reads, by device and inode, and
 * reopens the group on the file that now stands at its path once that identity changes. On its
 * first sight of a group, pruefen only notes the connection. On later calls it compares a fresh
 * stat with the note. A reopened connection is handed to the handler before the note is replaced,
 * so an open that raises leaves the old note, and the next call tries again.
 */
#include "stockservers/common/LagerDateiWache.h"

#include <QFile>
#include <sys/stat.h>

#include "foundation/clsConnectionHandler.h"
#include "platform/data/Connection.h"
#include "platform/vb/ErrorStyle.h"
#include "stockservers/common/LagerIndizes.h"

namespace {

constexpr std::int16_t kArtikel = 4;

}  // namespace

QString DateiKennung(const QString& pfad) {
  struct stat st {};
  // A failed stat, such as a missing file, gives an empty text. An empty text never counts as
  // unchanged below.
  if (::stat(QFile::encodeName(pfad).constData(), &st) != 0) return {};
  return QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino);
}

bool LagerDateiWache::pruefen(clsConnectionHandler& handler, std::initializer_list<std::int16_t> gruppen,
                              const std::function<void(const QString&)>& log) {
  bool neu = false;
  for (const std::int16_t gruppe : gruppen) {
    std::shared_ptr<data::Connection> con;
    vb::ignoreErrors([&] { con = handler.SQLGruppe_Connection(gruppe); });
    if (!con || !con->State() || !con->isSqlite()) continue;
    const auto bekannt = m_dateien.find(gruppe);
    // An expired weak pointer or another connection object means the group was given a new
    // connection. It is noted as it is, with no reopening.
    if (bekannt == m_dateien.end() || bekannt->con.lock() != con) {
      const QString pfad = con->database().databaseName();
      m_dateien.insert(gruppe, Datei{con, pfad, DateiKennung(pfad)});
      continue;
    }
    Datei& datei = *bekannt;
    const QString jetzt = DateiKennung(datei.pfad);
    // A file removed from its path gives an empty identity, so it goes on to the reopening, which
    // then raises.
    if (!jetzt.isEmpty() && jetzt == datei.kennung) continue;

    // The Jet road, on the file now at the path; a file that is gone fails here with its name.
    auto wieder = std::make_shared<data::Connection>();
    wieder->let_Provider(QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    wieder->Open(QStringLiteral("Data Source=") + data::connectionValue(datei.pfad));
    handler.set_SQLGruppe_Connection(gruppe, vb::Variant(wieder));
    // `datei` refers into m_dateien, so the note is updated in place. This only happens once Open
    // has returned.
    datei = Datei{wieder, datei.pfad, jetzt};
    log(QStringLiteral("Datenbankdatei ersetzt, neu geöffnet: ") + datei.pfad);
    if (gruppe == kArtikel) LagerIndizesAnlegen(*wieder, log);
    neu = true;
  }
  return neu;
}
