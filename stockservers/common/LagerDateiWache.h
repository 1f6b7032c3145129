#pragma once
// A stock database restored by renaming a backup over its file: a connection goes on reading the
// file it opened, gone from the folder, and the servers would answer from it until they end. The
// watch notes which file each group's SQLite connection reads (device and inode, one stat a
// group) and, asked before a look-up or a sync pass, opens the group again on the file that now
// stands at its path. A file copied over in place is the same file and is read at once anyway.
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class clsConnectionHandler;
namespace data {
class Connection;
}

// Device and inode of the file at `pfad` as one text, "" when there is none: the same path names
// another file once a backup was renamed over it.
QString DateiKennung(const QString& pfad);

class LagerDateiWache {
 public:
  // Opens each of `gruppen` again whose file was replaced or removed since its connection was
  // noted, and notes a connection it has not seen (the first call, or a group a client gave
  // another connection). A group without a connection, or one on a database server, is left
  // alone. Each reopening is told through `log` ("Datenbankdatei ersetzt, neu geöffnet: " and the
  // file); an article database (group 4) reopened gets its indexes (LagerIndizesAnlegen).
  // Returns whether a group was opened again. A file that is gone or cannot be opened raises the
  // database's error: the group keeps its connection, and the next call tries again.
  bool pruefen(clsConnectionHandler& handler, std::initializer_list<std::int16_t> gruppen,
               const std::function<void(const QString&)>& log);

 private:
  struct Datei {
    std::weak_ptr<data::Connection> con;
    QString pfad;
    QString kennung;
  };
  QHash<std::int16_t, Datei> m_dateien;
};
