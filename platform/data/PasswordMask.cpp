#include "platform/data/PasswordMask.h"

#include <QRegularExpression>

namespace data {

namespace {

const QString kMaske = QStringLiteral("***");

// Where the value that starts at `from` ends: behind its closing brace or quote (a doubled one
// is part of the value), else at the next ";" or line end.
qsizetype valueEnd(const QString& text, qsizetype from) {
  const qsizetype n = text.size();
  if (from < n) {
    const QChar open = text.at(from);
    const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
    if (open == QLatin1Char('{') || open == QLatin1Char('"') || open == QLatin1Char('\'')) {
      for (qsizetype i = from + 1; i < n; ++i) {
        if (text.at(i) != close) continue;
        if (i + 1 < n && text.at(i + 1) == close) {
          ++i;
          continue;
        }
        return i + 1;
      }
    }
  }
  qsizetype i = from;
  while (i < n && text.at(i) != QLatin1Char(';') && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n')) ++i;
  return i;
}

}  // namespace

QString maskPasswords(const QString& text) {
  static const QRegularExpression key(QStringLiteral("(?<![A-Za-z0-9_])(?:PWD|Password)\\s*=\\s*"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression address(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s/@:]*):[^\\s/@]*@"));
  QString out;
  qsizetype done = 0;
  for (auto it = key.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.capturedStart() < done) continue;  // inside a value already masked
    out += QStringView(text).mid(done, m.capturedEnd() - done);
    out += kMaske;
    done = valueEnd(text, m.capturedEnd());
  }
  out += QStringView(text).mid(done);
  return out.replace(address, QStringLiteral("\\1:") + kMaske + QLatin1Char('@'));
}

}  // namespace data
