/*
 * Fetches a URL into a file with a blocking GET, and waits a given time while the event loop keeps
 * running. DownloadURL opens the target file for appending or from empty. It sends an uncached
 * request with a user agent taken from the settings. A local event loop waits for the reply while
 * each readyRead copies the arrived body to the file in chunks. After the loop, an HTTP error
 * status, a network error, a body shorter than announced or a failed write is raised as an error.
 * Warte delivers pending events and then, for a positive time, runs a local loop until a one-shot
 * timer quits it.
 */
#include "stockservers/tray/modNetAPI.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "foundation/modFiles.h"
#include "platform/data/PasswordMask.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/VbError.h"
#include "stockservers/common/modEinstellungen.h"

namespace {

// Size of the stack buffer each read fills, so the body reaches the file in pieces of at most 2048
// bytes.
constexpr qint64 kStueck = 2048;
// A service that stops answering ends the request instead of holding the pass for ever.
constexpr int kZeitlimitMs = 30000;

// Source name given with every error raised here.
const QString kQuelle = QStringLiteral("DownloadURL");

// A blank WebAgent setting, after trimming, falls back to the built-in name.
QByteArray agent() {
  const QString gesetzt = GetSetting(QStringLiteral("LagerServer"), QStringLiteral("WebAgent")).trimmed();
  return gesetzt.isEmpty() ? QByteArrayLiteral("Tarnelo Lagerserver") : gesetzt.toUtf8();
}

}  // namespace

// Every failure raises, so a return is always success with an empty string; any nonzero lngZugriff
// bypasses proxies, and zero keeps the manager's default.
QString DownloadURL(const QString& strURL, const QString& strDatei, std::int32_t lngZugriff,
                    std::int32_t& /*lngUnbenutzt*/, bool Anhaengen, const QString& strNachsatz) {
  QFile datei(vb::resolvePath(strDatei));
  // An append that fails, or no append asked for, falls back to a truncating open; error 75 only
  // when both fail.
  bool offen = Anhaengen && datei.open(QIODevice::WriteOnly | QIODevice::Append);
  if (!offen) offen = datei.open(QIODevice::WriteOnly | QIODevice::Truncate);
  if (!offen) vb::raise(75, kQuelle);

  QNetworkAccessManager netz;
  if (lngZugriff != 0) netz.setProxy(QNetworkProxy::NoProxy);
  QNetworkRequest anfrage{QUrl(strURL)};
  anfrage.setRawHeader("User-Agent", agent());
  // The answer always comes from the network and is never stored in the cache.
  anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  anfrage.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  anfrage.setTransferTimeout(kZeitlimitMs);

  QNetworkReply* antwort = netz.get(anfrage);
  bool schreibfehler = false;
  qint64 erhalten = 0;
  // Runs on each readyRead and once after the loop; erhalten counts every byte read, and a short
  // write only sets the flag that becomes error 75 at the end.
  auto lesen = [&] {
    // The body of an error status is not the service's answer.
    if (antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400) return;
    char puffer[kStueck];
    qint64 n;
    while ((n = antwort->read(puffer, kStueck)) > 0) {
      if (datei.write(puffer, n) != n) schreibfehler = true;
      erhalten += n;
      QCoreApplication::processEvents();
    }
  };
  QEventLoop warten;
  QObject::connect(antwort, &QNetworkReply::readyRead, &warten, lesen);
  QObject::connect(antwort, &QNetworkReply::finished, &warten, &QEventLoop::quit);
  // The loop runs only for an unfinished reply, because an already finished one gives no finished
  // signal to quit on.
  if (!antwort->isFinished()) warten.exec();
  // The loop also ends when the program quits: an unfinished answer was not delivered.
  if (!antwort->isFinished()) antwort->abort();
  // Drains what arrived after the last readyRead, or after the abort.
  lesen();

  const int status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QNetworkReply::NetworkError fehler = antwort->error();
  const QString fehlerText = antwort->errorString();

  // The HTTP status is checked before the network error, so a 404, for example, is reported with
  // its status and the URL with passwords masked.
  if (status >= 400)
    vb::raise(ErrWebStatus, kQuelle, QStringLiteral("Der Webdienst antwortet mit HTTP %1: %2").arg(status).arg(data::maskPasswords(strURL)));
  if (fehler != QNetworkReply::NoError)
    vb::raise(ErrWebVerbindung, kQuelle, QStringLiteral("Der Webdienst ist nicht erreichbar: ") + data::maskPasswords(fehlerText));
  // A connection closed early is not always reported by the network layer; an answer shorter than
  // it announced is not the service's whole answer.
  const QVariant angekuendigt = antwort->header(QNetworkRequest::ContentLengthHeader);
  // With a Content-Encoding the announced length counts encoded bytes, so the check is skipped;
  // for example, 600 bytes received of 1000 announced raises.
  if (angekuendigt.isValid() && !antwort->hasRawHeader("Content-Encoding") && erhalten < angekuendigt.toLongLong())
    vb::raise(ErrWebVerbindung, kQuelle,
              QStringLiteral("Der Webdienst ist nicht erreichbar: die Antwort endet nach %1 von %2 Bytes")
                  .arg(erhalten)
                  .arg(angekuendigt.toLongLong()));
  // The trailer goes after the body, ANSI-converted and ended with CRLF.
  if (!strNachsatz.isEmpty() && datei.write(toAnsi(strNachsatz) + "\r\n") < 0) schreibfehler = true;
  if (schreibfehler || !datei.flush()) vb::raise(75, kQuelle);
  return {};
}

// Pending events are always delivered, even for zero or a negative time, which returns at once.
void Warte(std::int32_t lngMillisekunden) {
  QCoreApplication::processEvents();
  if (lngMillisekunden <= 0) return;
  QEventLoop warten;
  QTimer::singleShot(lngMillisekunden, &warten, &QEventLoop::quit);
  warten.exec();
}
