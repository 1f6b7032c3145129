#include "platform/report/PageOutput.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <atomic>

#include <cerrno>

#include "platform/printing/PrintDocument.h"
#include "platform/printing/PrinterCatalogue.h"
#include "platform/vb/SystemError.h"
#include "platform/vb/VbError.h"

namespace report {

namespace {

QPageLayout layoutFor(const QSizeF& sizeMM) {
  const bool landscape = sizeMM.width() > sizeMM.height();
  const QSizeF portrait = landscape ? sizeMM.transposed() : sizeMM;
  return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

std::atomic<bool> abandoned{false};

}  // namespace

void abandonJobs() { abandoned = true; }

bool jobsAbandoned() { return abandoned; }

bool paintPages(const PageSource& pages, QPagedPaintDevice& device, QString* error) {
  if (pages.pageCount() == 0) {
    if (error) *error = QStringLiteral("Der Auftrag hat keine Seiten");
    return false;
  }
  device.setPageLayout(layoutFor(pages.pageSizeMM(1)));
  QPainter painter;
  if (!painter.begin(&device)) {
    if (error) *error = QStringLiteral("Das Ausgabegerät kann nicht geöffnet werden");
    return false;
  }
  for (int p = 1; p <= pages.pageCount(); ++p) {
    if (jobsAbandoned()) {
      if (error) *error = QStringLiteral("the job was abandoned");
      return false;
    }
    if (p > 1) {
      device.setPageLayout(layoutFor(pages.pageSizeMM(p)));
      device.newPage();
    }
    pages.drawPage(p, painter, QRectF(0, 0, device.width(), device.height()));
  }
  if (painter.end()) return true;
  if (error) *error = QStringLiteral("Die Seiten konnten nicht vollständig ausgegeben werden");
  return false;
}

bool writePdf(const PageSource& pages, const QString& path, const QString& title, QString* error) {
  const auto failed = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
    return failed(QStringLiteral("Der Ordner der Datei %1 ist nicht vorhanden").arg(path));
  // The file's own error text does not say why a write failed (a full disk reads "Unknown
  // error"); errno does.
  const auto notWritten = [&](const QFileDevice& file, int why) {
    return failed(QStringLiteral("%1: %2").arg(path, why ? vb::systemErrorText(why) : file.errorString()));
  };
  // Written beside the target and renamed when complete: a failed or cut-short write leaves the
  // earlier file as it was.
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return notWritten(file, errno);
  {
    QPdfWriter writer(&file);
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Skrivant"));
    errno = 0;
    if (!paintPages(pages, writer, error)) return errno ? notWritten(file, errno) : false;
  }
  // The last buffered bytes are written here; QSaveFile's commit would rename the file even when
  // that fails.
  const bool written = file.flush() && file.error() == QFileDevice::NoError;
  const int why = errno;
  if (!written || !file.commit()) return notWritten(file, written ? errno : why);
  return true;
}

bool printOnDefaultPrinter(const PageSource& pages, const QString& title, QString* error) {
  const auto failed = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (pages.pageCount() == 0) return failed(QStringLiteral("Der Auftrag hat keine Seiten"));
  const QString printer = printing::catalogue().defaultPrinter();
  if (printer.isEmpty()) return failed(QStringLiteral("Es ist kein Standarddrucker eingerichtet"));
  // The printing layer writes the print file, checks it whole and hands it to the spooler, whose
  // answer is the result. Bin 0: the printer's own tray.
  printing::PrintDocument& document = printing::printDocument();
  bool begun = false;
  try {
    document.begin(printer, 0, title, QPageSize(pages.pageSizeMM(1), QPageSize::Millimeter));
    begun = true;
    for (int p = 1; p <= pages.pageCount(); ++p) {
      QPainter& painter = document.painter();
      pages.drawPage(p, painter, QRectF(0, 0, painter.device()->width(), painter.device()->height()));
      document.newPage();
    }
    document.end();
  } catch (const vb::VbError& e) {
    if (begun) document.abort();
    return failed(e.description());
  }
  return true;
}

}  // namespace report
