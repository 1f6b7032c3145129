#pragma once
// Puts pages on a paged device: a PDF file (QPdfWriter, text stays text) or a printer.
#include <QString>

#include "platform/report/PageSource.h"

class QPagedPaintDevice;

namespace report {

// Ends the output of every job of this process from now on, as if its user had cancelled it:
// the print calls of a running job answer kUserAbort, and pages being written to a PDF or a
// printer stop there, so no file is left. For a process whose host has gone; safe from any thread.
void abandonJobs();
bool jobsAbandoned();

// Draws every page on `device`, each page on a sheet of its own size and orientation; false when
// the jobs were abandoned meanwhile.
bool paintPages(const PageSource& pages, QPagedPaintDevice& device, QString* error);

// Writes the pages as a PDF file at `path` (a real path) with `title` as its document title.
// False, with `error` telling why, when the file could not be written whole; an earlier file at
// `path` then stays as it was.
bool writePdf(const PageSource& pages, const QString& path, const QString& title, QString* error);

// Prints the pages on the default printer from its own tray, as one job titled `title`, through
// the print document of platform/printing. False, with `error` telling why, when there is no
// default printer, the print file could not be written whole or the spooler refused the job.
bool printOnDefaultPrinter(const PageSource& pages, const QString& title, QString* error);

}  // namespace report
