#pragma once
// A lock by name on the database a connection is open on, held by one holder at a time: every
// other connection, of this process, of another process or of another workstation sharing the
// file or the server, waits for it or is told that it is held. It is let go when the object goes,
// and with its process (or its session on a server) when that ends: a crash leaves nothing held.
//
//  - SQLite file: an open-file-description lock on one byte of the file past the bytes SQLite
//    locks itself, so it neither meets SQLite's own locks nor touches them. A descriptor of the
//    file is never closed while the process runs (closing one would let go of every lock SQLite
//    holds on the file in this process); spare ones are kept for the next lock. A file this
//    process may not write is locked by no one, and the lock holds nothing.
//  - PostgreSQL and MariaDB: a lock the server keeps for the connection's session
//    (Dialect::sessionLock); a session the server lost or a connection closed meanwhile has let
//    go of it.
//  - other ODBC databases: nothing is held.
//
//   auto lock = data::DatabaseLock::acquire(con, "PrintInputTabelle", data::Connection::kBusyTimeoutMs);
//   if (!lock) ...  // another holder kept it all that time
#include <QString>
#include <memory>

#include "platform/data/Dialect.h"

namespace data {

class Connection;

class DatabaseLock {
 public:
  // Takes the lock `name` of the database `connection` is open on, waiting up to `timeoutMs`;
  // nullptr when another holder kept it all that time. A database or file system that cannot
  // lock raises ErrDatabase with its reason.
  static std::unique_ptr<DatabaseLock> acquire(const std::shared_ptr<Connection>& connection, const QString& name,
                                               int timeoutMs);
  // Whether a holder, any connection of any process, has the lock now; asked without waiting
  // and without taking it.
  static bool isHeld(const std::shared_ptr<Connection>& connection, const QString& name);
  // The same for the SQLite file `file`, without opening it: a file another program holds locked
  // is answered at once.
  static bool isHeld(const QString& file, const QString& name);

  ~DatabaseLock();
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

 private:
  DatabaseLock(std::shared_ptr<Connection> connection, const QString& name);
  DatabaseLock(const QString& file, const QString& name);
  void onFile(const QString& file, const QString& name);
  bool tryTake();
  bool heldByAnyone() const;

  std::shared_ptr<Connection> m_connection;
  Dialect::SessionLock m_session;  // on a server
  QString m_file;                  // on an SQLite file: the file, the descriptor and the byte
  int m_descriptor = -1;
  long long m_byte = 0;
  bool m_held = false;
};

}  // namespace data
