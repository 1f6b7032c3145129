#pragma once
// A bad sector without a bad disk: while `f` runs, SQLite's reads of the file `datei` beyond its
// first 4 KiB fail with EIO, as from a disk that cannot read them. The failure goes into SQLite's
// own system-call table (the hook of its fault tests), so SQLite meets it where it meets the kernel's.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <functional>

namespace testsupport {

inline void mitLesefehler(const QString& datei, const std::function<void()>& f) {
  static ino_t ziel = 0;
  static sqlite3_syscall_ptr lesen = nullptr;
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(datei).constData(), &st), 0);
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  ASSERT_NE(lesen = vfs->xGetSystemCall(vfs, "pread64"), nullptr) << "SQLite reads without pread64 here";
  ziel = st.st_ino;
  using Pread = ssize_t (*)(int, void*, size_t, off_t);
  const Pread gestoert = [](int fd, void* puffer, size_t n, off_t ab) -> ssize_t {
    struct stat s {};
    if (ab >= 4096 && ::fstat(fd, &s) == 0 && s.st_ino == ziel) return errno = EIO, -1;
    return reinterpret_cast<Pread>(lesen)(fd, puffer, n, ab);
  };
  vfs->xSetSystemCall(vfs, "pread64", reinterpret_cast<sqlite3_syscall_ptr>(gestoert));
  f();
  vfs->xSetSystemCall(vfs, "pread64", nullptr);
}

}  // namespace testsupport
