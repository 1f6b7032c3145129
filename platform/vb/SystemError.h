#pragma once
// Why the system refused a file operation, in the words the users read: German, naming the cause
// (full disk, no permission, read error) rather than the C library's English text.
#include <QString>

namespace vb {

// The cause behind the system error number `error` (an errno value), starting in lower case so
// it can follow a colon: "der Datenträger ist voll", "keine Berechtigung", ...
QString systemErrorText(int error);

// The deepest folder on the way to `path` that this process may not search or list, which hides
// what lies below it (a name is found without regard to letter case by listing its folder);
// empty when no such folder is in the way.
QString deniedFolder(const QString& path);

}  // namespace vb
