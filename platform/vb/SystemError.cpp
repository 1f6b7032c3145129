/*
 * Translates errno values into German cause texts, and finds the folder that hides a path from
 * this process. deniedFolder climbs from the path toward the root with stat until a name is
 * visible. It blames that folder if the step below failed with EACCES, or, when a name below it is
 * missing, if the folder cannot be listed.
 */
#include "platform/vb/SystemError.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vb {

QString systemErrorText(int error) {
  switch (error) {
    case ENOSPC: return QStringLiteral("der Datenträger ist voll");
    case EFBIG: return QStringLiteral("der Datenträger ist voll oder die zulässige Dateigröße erreicht");
    case EDQUOT: return QStringLiteral("der zugeteilte Speicherplatz ist aufgebraucht");
    case EACCES:
    case EPERM: return QStringLiteral("keine Berechtigung");
    case EROFS: return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EIO: return QStringLiteral("Lese- oder Schreibfehler des Datenträgers");
    case ENOENT: return QStringLiteral("die Datei oder der Ordner ist nicht vorhanden");
    case ENOTDIR: return QStringLiteral("ein Teil des Pfades ist kein Ordner");
    case EISDIR: return QStringLiteral("der Pfad ist ein Ordner");
    case EMFILE:
    case ENFILE: return QStringLiteral("zu viele geöffnete Dateien");
    default:
      return QStringLiteral("Systemfehler %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
  }
}

QString deniedFolder(const QString& path) {
  QString folder = QFileInfo(path).absoluteFilePath();
  struct stat st {};
  int belowErrno = 0;
  // The deepest folder of the path that we can see, and what kept us from the name below it.
  for (;;) {
    // For /a/b/c with /a/b not searchable, stat of /a/b/c fails with EACCES, /a/b stats, and /a/b
    // is returned.
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0) break;
    belowErrno = errno;
    const QString up = QFileInfo(folder).path();
    // path() of the root is the root itself, so the climb ends there with nothing found.
    if (up == folder) return {};
    folder = up;
  }
  if (belowErrno == EACCES) return folder;
  if (folder == QFileInfo(path).absoluteFilePath() || !S_ISDIR(st.st_mode)) return {};
  // Only a visible folder above a missing name gets here; opendir failing with EACCES means it
  // cannot be listed.
  if (DIR* d = ::opendir(QFile::encodeName(folder).constData())) {
    ::closedir(d);
    return {};
  }
  return errno == EACCES ? folder : QString();
}

}  // namespace vb
