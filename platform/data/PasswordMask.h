#pragma once
// Passwords kept out of what the programs show and log: connection strings go into window logs,
// error texts and message boxes, addresses into the debug log.
#include <QString>

namespace data {

// `text` with every password replaced by "***": the value of a "PWD=" or "Password=" pair (any
// letter case, also "Jet OLEDB:Database Password="; a value in braces or quotes as a whole, any
// other up to the next ";" or the end of the line) and the password of an address
// ("scheme://user:password@host"). Everything else stays as it is.
QString maskPasswords(const QString& text);

}  // namespace data
