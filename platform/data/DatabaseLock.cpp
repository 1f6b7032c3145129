#include "platform/data/DatabaseLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/Field.h"
#include "platform/vb/Convert.h"

namespace data {
namespace {

// SQLite locks the bytes from 1 GiB on (pending, reserved and 510 shared bytes); ours lie past
// them, one a name.
constexpr long long kFirstByte = 0x40000000LL + 0x10000;
constexpr int kPollMs = 50;

using FileId = std::pair<dev_t, ino_t>;

// Descriptors of files this process locks, open for writing and free for the next lock. Closing
// one would let go of every lock SQLite holds on its file in this process.
std::map<FileId, std::vector<int>>& spareDescriptors() {
  static auto* const spare = new std::map<FileId, std::vector<int>>;
  return *spare;
}

[[noreturn]] void raiseFileError(const QString& file) {
  raiseDataError(ErrDatabase, QStringLiteral("Die Datei '%1' kann nicht gesperrt werden: %2")
                                  .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
}

// A descriptor of `file` open for writing, a spare one where there is one; -1 when this process
// may not write the file.
int descriptorOf(const QString& file) {
  const QByteArray path = QFile::encodeName(file);
  struct stat st {};
  if (::stat(path.constData(), &st) == 0) {
    auto& spare = spareDescriptors()[FileId(st.st_dev, st.st_ino)];
    if (!spare.empty()) {
      const int fd = spare.back();
      spare.pop_back();
      return fd;
    }
  }
  const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) return -1;
  if (fd < 0) raiseFileError(file);
  return fd;
}

// Kept for the next lock, unless its file is gone: no one can open that again, and a process
// that makes a new file for every job would run out of descriptors.
void giveBack(int fd) {
  if (fd < 0) return;
  const auto gone = [](int d) {
    struct stat st {};
    return ::fstat(d, &st) != 0 || st.st_nlink == 0;
  };
  for (auto& [file, spare] : spareDescriptors())
    for (auto d = spare.begin(); d != spare.end();)
      if (gone(*d)) {
        ::close(*d);
        d = spare.erase(d);
      } else {
        ++d;
      }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_nlink == 0)
    ::close(fd);
  else
    spareDescriptors()[FileId(st.st_dev, st.st_ino)].push_back(fd);
}

// fcntl with an open-file-description lock of `type` on `byte`; false when another holds it.
bool fileLock(int fd, int command, short type, long long byte, const QString& file, short* holder = nullptr) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  if (::fcntl(fd, command, &fl) == 0) {
    if (holder) *holder = fl.l_type;
    return true;
  }
  if (errno == EAGAIN || errno == EACCES) return false;
  raiseFileError(file);
}

bool firstValue(const std::shared_ptr<Connection>& con, const QString& sql, const vb::Variant& key) {
  const auto rs = con->Execute(sql, Parameters{key});
  const vb::Variant v = rs->Fields(vb::Variant(0))->Value();
  return !v.isNull() && vb::CBool(v);
}

}  // namespace

DatabaseLock::DatabaseLock(std::shared_ptr<Connection> connection, const QString& name)
    : m_connection(std::move(connection)) {
  if (!m_connection) raiseDataError(ErrNoConnection);
  if (m_connection->isSqlite())
    onFile(m_connection->database().databaseName(), name);
  else
    m_session = m_connection->dialect().sessionLock(name);
}

DatabaseLock::DatabaseLock(const QString& file, const QString& name) { onFile(file, name); }

void DatabaseLock::onFile(const QString& file, const QString& name) {
  m_file = file;
  m_byte = kFirstByte + static_cast<long long>(stableHash(name) % 0x10000);
  m_descriptor = descriptorOf(file);
}

DatabaseLock::~DatabaseLock() {
  // A server connection lost meanwhile has let go with its session.
  try {
    if (m_held && m_descriptor >= 0)
      fileLock(m_descriptor, F_OFD_SETLK, F_UNLCK, m_byte, m_file);
    else if (m_held && !m_session.release.isEmpty() && m_connection->State() == 1)
      firstValue(m_connection, m_session.release, m_session.key);
  } catch (...) {
  }
  giveBack(m_descriptor);
}

bool DatabaseLock::tryTake() {
  if (m_file.isEmpty())
    m_held = m_session.take.isEmpty() || firstValue(m_connection, m_session.take, m_session.key);
  else
    m_held = m_descriptor < 0 || fileLock(m_descriptor, F_OFD_SETLK, F_WRLCK, m_byte, m_file);
  return m_held;
}

bool DatabaseLock::heldByAnyone() const {
  if (m_file.isEmpty()) return !m_session.isFree.isEmpty() && !firstValue(m_connection, m_session.isFree, m_session.key);
  short holder = F_UNLCK;
  return m_descriptor >= 0 && fileLock(m_descriptor, F_OFD_GETLK, F_WRLCK, m_byte, m_file, &holder) && holder != F_UNLCK;
}

std::unique_ptr<DatabaseLock> DatabaseLock::acquire(const std::shared_ptr<Connection>& connection,
                                                    const QString& name, int timeoutMs) {
  std::unique_ptr<DatabaseLock> lock(new DatabaseLock(connection, name));
  const QDeadlineTimer deadline(timeoutMs);
  while (!lock->tryTake()) {
    if (deadline.hasExpired()) return nullptr;
    QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(deadline.remainingTime(), 1, kPollMs)));
  }
  return lock;
}

bool DatabaseLock::isHeld(const std::shared_ptr<Connection>& connection, const QString& name) {
  return DatabaseLock(connection, name).heldByAnyone();
}

bool DatabaseLock::isHeld(const QString& file, const QString& name) { return DatabaseLock(file, name).heldByAnyone(); }

}  // namespace data
