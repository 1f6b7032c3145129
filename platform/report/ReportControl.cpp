/*
 * Implements IReportControl on a private Impl that holds all state shared between calls. Callers
 * define fields and variables and start at most one print job from a template. They feed it with
 * PrintVariables and PrintFields, and EndPrint lays out the pages and sends them to a storage
 * file, a PDF export or the printer output. Storage files are reached through integer handles kept
 * in a map. For the designer's preview, DesignLayout hands the window a render callback that can
 * run the caller's own print with Impl::preview set, so StartPrintJob and EndPrint take the
 * designer's text and keep the pages instead of printing them. Every refused call stores its
 * message for lastError and returns a status.
 */
#include "platform/report/ReportControl.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <cerrno>
#include <QScopeGuard>
#include <map>
#include <optional>
#include <utility>

#include "platform/report/PageOutput.h"
#include "platform/report/ReportJob.h"
#include "platform/report/StorageFile.h"
#include "platform/report/Template.h"
#include "platform/report/ValueSet.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/SystemError.h"

namespace report {

namespace {

// Why `path` names no template we can open: a folder on the way that we may not read or search
// hides it, which "not found" would wrongly blame on the file.
QString missingTemplate(const QString& path) {
  // deniedFolder gives an empty text when no folder on the way refuses access, and only then is
  // the template reported as not found.
  const QString denied = vb::deniedFolder(path);
  if (!denied.isEmpty())
    return QStringLiteral("Die Vorlage %1 kann nicht gelesen werden: keine Berechtigung für den Ordner %2").arg(path, denied);
  return QStringLiteral("Die Vorlage %1 wurde nicht gefunden").arg(path);
}

// A '/' is added only when the folder has no trailing separator: "out" and "a.LL" give "out/a.LL",
// while "C:\x\" and "a.LL" give "C:\x\a.LL". An empty folder leaves the name as it is, so a
// relative name stays relative until the caller resolves it.
QString joinFolder(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

}  // namespace

// Only the file name part is searched for the dot, so dots in folder names are kept. For example
// "dir/a.b.lst" gives stem "a.b" and "dir/a.b.LL", and ".lst" gives an empty stem and ".LL". An
// empty `path` uses the file's own folder.
QString storagePathForProject(const QString& file, const QString& path) {
  const QString folder = vb::folderPart(file);
  QString stem = vb::fileNamePart(file);
  const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) stem.truncate(dot);
  return vb::resolvePath(joinFolder(path.isEmpty() ? folder : path, stem + QStringLiteral(".LL")));
}

struct ReportControl::Impl {
  // One running print; `aborted`, once set, stays set until the job is dropped.
  struct Job {
    std::unique_ptr<ReportJob> layout;
    QString templatePath;
    int projectType = kProjectList;
    int flags = 0;
    QString storagePath;
    // Whether a print box was opened for this job; dropJob closes it only in that case.
    bool box = false;
    bool aborted = false;
  };
  // A storage file opened by OpenStorage. Its pages live in `data` until CloseStorage, which
  // writes them back only when the file is writable and mustWrite is set.
  struct OpenedStorage {
    QString path;
    bool readOnly = true;
    bool mustWrite = false;  // changed, or new
    StorageFile data;
  };

  std::shared_ptr<ReportWindows> windows;
  PrinterOutput printer = printOnDefaultPrinter;
  ValueSet fields, variables;
  QString defaultsDir;
  QString title;
  QString exportFormats = QStringLiteral("PDF");
  QHash<QString, QString> exportParameters;  // case-folded key -> value
  // Keyed by option number; a later value for the same number replaces the earlier one.
  QHash<int, int> options, printOptions;
  std::unique_ptr<Job> job;
  // Shared with every ReportJob this control starts, so it outlives a single job.
  std::shared_ptr<TextLayoutCache> layouts = std::make_shared<TextLayoutCache>();
  // Handles come from nextHandle, which starts at 1 and only grows, so a closed handle is never
  // handed out again by the same control.
  std::map<int, OpenedStorage> storages;
  int nextHandle = 1;
  QString lastError;
  // The designer's live preview: the caller's print (SetDesignPreview), and while it runs the
  // template text it is laid out on and the pages of its last job.
  struct Preview {
    QByteArray text;
    QString folder;
    std::optional<StorageFile> pages;
  };
  std::function<void()> previewJob;
  // Points at printForPreview's local Preview only while the caller's job runs, and is null
  // otherwise. StartPrintJob, StartPrintJobWithBox and EndPrint use it to tell a preview run from
  // a real print.
  Preview* preview = nullptr;

  // The caller's print of its document on `tpl`'s text, as the designer's preview.
  std::unique_ptr<PageSource> printForPreview(const std::function<void()>& job, const QByteArray& text,
                                              const QString& folder, QString* error) {
    Preview running{text, folder, std::nullopt};
    // The values the caller defined stay as they were for whatever it does after the designer.
    const ValueSet fieldsBefore = fields, variablesBefore = variables;
    // Set before job() runs, so the caller's StartPrintJob and EndPrint inside it see the preview.
    preview = &running;
    // Runs on every way out of this function. It clears `preview` before the local Preview it
    // points at is gone, drops a job the caller left open, and puts back the caller's fields and
    // variables.
    const auto back = qScopeGuard([&] {
      preview = nullptr;
      dropJob();
      fields = fieldsBefore;
      variables = variablesBefore;
    });
    // The caller's whole print runs here synchronously; its EndPrint leaves the pages in
    // running.pages.
    job();
    // No pages means the caller never reached EndPrint, or its job was cancelled or refused;
    // lastError then carries the reason when one was recorded.
    if (!running.pages) {
      *error = lastError.isEmpty() ? QStringLiteral("the print put out no pages") : lastError;
      return nullptr;
    }
    return std::make_unique<StorageFile>(std::move(*running.pages));
  }

  // Records the message and passes the status through, so call sites can refuse in a single return
  // statement.
  int fail(int status, const QString& why) {
    lastError = why;
    return status;
  }

  // The print box is closed before the job is destroyed. The destructor, StartPrintJob, EndPrint
  // and a cancelled options dialog all end a job through here.
  void dropJob() {
    if (job && job->box) windows->closePrintBox();
    job.reset();
  }

  // The status of a print call: the job may have been cancelled in the print box meanwhile.
  int printStatus() {
    if (!job) return fail(kNoJob, QStringLiteral("Es läuft kein Druckauftrag"));
    // A cancel in the print box, or jobsAbandoned() reporting true, marks the job aborted once;
    // later calls then refuse without asking again.
    if (!job->aborted && ((job->box && windows->printBoxCancelled()) || jobsAbandoned())) job->aborted = true;
    if (job->aborted) return fail(kUserAbort, QStringLiteral("Der Druckauftrag wurde abgebrochen"));
    return kOk;
  }

  // Null for an unknown handle; the pointer stays valid until that entry is erased.
  OpenedStorage* storage(int handle) {
    const auto it = storages.find(handle);
    return it == storages.end() ? nullptr : &it->second;
  }

  // Destinations are tried in this order: storage, export, printer. Only the first one in `flags`
  // is written, so kToStorage together with kToExport saves the storage file and exports nothing.
  int writeOutput(StorageFile& pages) {
    pages.setTitle(title);
    QString why;
    if (job->flags & kToStorage) {
      if (!pages.save(job->storagePath, &why)) return fail(kFileError, why);
      return kOk;
    }
    if (job->flags & kToExport) {
      // exportFormats is a ';'-separated list: "pdf;XLS" allows the export, "XLS" alone refuses
      // it.
      if (!exportFormats.split(QLatin1Char(';')).contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
        return fail(kBadArgument, QStringLiteral("Der PDF-Export ist für diesen Druckauftrag nicht zugelassen"));
      const QString file = exportParameters.value(QStringLiteral("export.file"));
      if (file.isEmpty()) return fail(kFileError, QStringLiteral("Es ist keine Exportdatei angegeben"));
      // The parameter keys are looked up in lower case because SetExportParameter case-folds them.
      // An empty "export.path" leaves the file name alone to be resolved.
      const QString target = vb::resolvePath(joinFolder(exportParameters.value(QStringLiteral("export.path")), file));
      if (!writePdf(pages, target, title, &why)) return fail(kFileError, why);
      return kOk;
    }
    if (!printer(pages, title, &why)) return fail(kFileError, why);
    return kOk;
  }
};

// A null `windows` falls back to defaultReportWindows().
ReportControl::ReportControl(std::shared_ptr<ReportWindows> windows) : d(std::make_unique<Impl>()) {
  d->windows = windows ? std::move(windows) : defaultReportWindows();
}

// Dropping the job here closes a print box that is still open.
ReportControl::~ReportControl() { d->dropJob(); }

void ReportControl::setPrinterOutput(PrinterOutput output) { d->printer = std::move(output); }

QString ReportControl::storagePathForJob(const QString& templateFile) const {
  return storagePathForProject(templateFile, d->defaultsDir);
}

QString ReportControl::lastError() const { return d->lastError; }

int ReportControl::DefineReportField(const QString& name, const QString& contents, int type) {
  if (name.isEmpty()) return d->fail(kBadArgument, QStringLiteral("Ein Feld braucht einen Namen"));
  d->fields.define(name, contents, type);
  return kOk;
}

int ReportControl::DefineReportVariable(const QString& name, const QString& contents, int type) {
  if (name.isEmpty()) return d->fail(kBadArgument, QStringLiteral("Eine Variable braucht einen Namen"));
  d->variables.define(name, contents, type);
  return kOk;
}

// Clears all variables, so the next definitions start from an empty set.
int ReportControl::StartVariables() {
  d->variables.clear();
  return kOk;
}

int ReportControl::StartFields() {
  d->fields.clear();
  return kOk;
}

int ReportControl::DesignLayout(QWidget* window, const QString& title, int projectType, QString& file) {
  // Only the label and list kinds are accepted, the same two that StartPrintJob accepts.
  if (projectType != kProjectLabel && projectType != kProjectList)
    return d->fail(kBadArgument, QStringLiteral("Unbekannte Projektart %1 (1 Etikett, 2 Liste)").arg(projectType));
  DesignRequest request;
  request.title = title;
  request.projectType = projectType;
  request.templatePath = vb::resolvePath(file);
  // Designing a file that does not exist yet starts a new template of the asked kind.
  if (!QFileInfo::exists(request.templatePath)) {
    // QSaveFile writes the new template in full or leaves no file at all. errno is cleared first
    // so the message cannot name a stale system error.
    QSaveFile f(request.templatePath);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly) || f.write(emptyTemplateText(projectType)) < 0 || !f.commit())
      return d->fail(kFileError, QStringLiteral("Die Vorlage %1 kann nicht angelegt werden: %2")
                                     .arg(request.templatePath, errno ? vb::systemErrorText(errno) : f.errorString()));
  }
  request.variables = d->variables.all();
  request.fields = d->fields.all();
  // The preview renders from a copy of the values, so it stays right while the designer is open.
  auto fields = std::make_shared<ValueSet>(d->fields);
  auto variables = std::make_shared<ValueSet>(d->variables);
  const QString folder = QFileInfo(request.templatePath).absolutePath();
  // std::exchange takes the preview job out of d->previewJob, so SetDesignPreview applies to this
  // one designer session only. The lambda keeps a raw Impl pointer and so needs the control alive
  // whenever the designer renders.
  request.render = [fields, variables, folder, impl = d.get(), job = std::exchange(d->previewJob, {})](
                       const QByteArray& text, QString* error) -> std::unique_ptr<PageSource> {
    // The text is parsed first, so a broken text is reported even when a preview job is set. On
    // that path the parsed template is dropped, because StartPrintJob parses the same text again.
    auto tpl = Template::parse(text, error);
    if (!tpl) return nullptr;
    if (job) return impl->printForPreview(job, text, folder, error);
    tpl->folder = folder;
    // A label template prints the variables only; a list also prints the fields once.
    const bool list = tpl->projectType == kProjectList;
    ReportJob job(std::move(*tpl), *fields, *variables);
    job.printVariables();
    if (list) job.printFields();
    return std::make_unique<StorageFile>(job.finish());
  };
  d->windows->design(request, window);
  return kOk;
}

void ReportControl::SetDesignPreview(std::function<void()> job) { d->previewJob = std::move(job); }

// printStatus comes first, so a cancel in the print box stops the job before another record is
// printed; otherwise ReportJob's own status is returned.
int ReportControl::PrintVariables() {
  if (const int s = d->printStatus(); s != kOk) return s;
  return d->job->layout->printVariables();
}

int ReportControl::PrintFields() {
  if (const int s = d->printStatus(); s != kOk) return s;
  return d->job->layout->printFields();
}

// The flags argument is not used; what happens is decided by the flags given to StartPrintJob.
int ReportControl::EndPrint(int) {
  if (!d->job) return d->fail(kNoJob, QStringLiteral("Es läuft kein Druckauftrag"));
  int status = kOk;
  if (d->job->aborted) {
    // A cancelled job leaves no output, and no older storage that a preview could take for it.
    if (!d->job->storagePath.isEmpty()) QFile::remove(d->job->storagePath);
    status = d->fail(kUserAbort, QStringLiteral("Der Druckauftrag wurde abgebrochen"));
  } else {
    StorageFile pages = d->job->layout->finish();
    // In a preview the pages are handed to printForPreview before anything is written.
    if (d->preview) d->preview->pages = pages;
    // A preview writes only a storage file. A kToPrinter or kToExport job under preview returns
    // kOk with nothing printed or exported, while a kToStorage job is also saved.
    status = !d->preview || (d->job->flags & kToStorage) ? d->writeOutput(pages) : kOk;
  }
  // The job ends here even when writing failed, so the next call needs a new StartPrintJob.
  d->dropJob();
  return status;
}

int ReportControl::SetPrinterDefaultsDir(const QString& folder) {
  d->defaultsDir = folder;
  return kOk;
}

int ReportControl::DeletePreviewFiles(const QString& file, const QString& path) {
  const QString target = storagePathForProject(file, path);
  // A file that does not exist counts as deleted; only a failed remove is reported, with errno's
  // text.
  if (QFileInfo::exists(target) && !QFile::remove(target))
    return d->fail(kFileError, QStringLiteral("Die Druckdatei %1 kann nicht gelöscht werden: %2")
                                   .arg(target, vb::systemErrorText(errno)));
  return kOk;
}

int ReportControl::ShowPreview(const QString& file, const QString& path, QWidget* window) {
  QString why;
  const auto pages = StorageFile::load(storagePathForProject(file, path), &why);
  if (!pages) return d->fail(kFileError, why);
  // Without a stored title the window shows the template's name without its extensions: "a.b.lst"
  // gives "a.b".
  const QString title = pages->title().isEmpty() ? QFileInfo(vb::resolvePath(file)).completeBaseName() : pages->title();
  d->windows->showPreview(*pages, title, window);
  return kOk;
}

int ReportControl::SetOption(int option, int value) {
  d->options.insert(option, value);
  return kOk;
}

int ReportControl::SetOptionString(int option, const QString& value) {
  // Only the title and the allowed export formats are kept; any other option number is refused.
  if (option == kOptionStringTitle) d->title = value;
  else if (option == kOptionStringExportFormats) d->exportFormats = value;
  else return d->fail(kBadArgument, QStringLiteral("Unbekannte Option %1").arg(option));
  return kOk;
}

int ReportControl::SetBoxText(const QString& text, int percent) {
  // Without a running job that has a print box, this succeeds and does nothing. `percent` is
  // clamped, so 150 shows as 100.
  if (!d->job || !d->job->box) return kOk;
  d->windows->updatePrintBox(text, qBound(0, percent, 100));
  // Lets the box repaint and see its cancel button.
  QCoreApplication::processEvents();
  return kOk;
}

int ReportControl::StartPrintJob(int projectType, QString& file, int flags) {
  // A job that was never ended is given up; its pages are not written.
  d->dropJob();
  if (jobsAbandoned()) return d->fail(kUserAbort, QStringLiteral("Der Druckauftrag wurde abgebrochen: sein Auftraggeber ist beendet"));
  if (projectType != kProjectLabel && projectType != kProjectList)
    return d->fail(kBadArgument, QStringLiteral("Unbekannte Projektart %1 (1 Etikett, 2 Liste)").arg(projectType));
  // At least one of printer, storage or export must be given; writeOutput picks the first of them.
  if (!(flags & (kToPrinter | kToStorage | kToExport)))
    return d->fail(kBadArgument, QStringLiteral("Kein Ausgabeziel gewählt (Kennzeichen %1)").arg(flags));
  const QString path = vb::resolvePath(file);
  // Under preview there is no file check, because the text comes from the designer.
  if (!d->preview && !QFileInfo(path).isFile()) return d->fail(kFileError, missingTemplate(path));
  QString why;
  // The designer's preview lays out what the designer holds, not what the file held.
  auto tpl = d->preview ? Template::parse(d->preview->text, &why) : Template::load(path, &why);
  if (!tpl) return d->fail(kBadTemplate, why);
  // The parsed text gets the folder of the file being designed, as Template::load would set it
  // from the path.
  if (d->preview) tpl->folder = d->preview->folder;
  if (tpl->projectType != projectType)
    return d->fail(kBadTemplate, QStringLiteral("%1 ist keine %2").arg(path, projectType == kProjectList ? QStringLiteral("Listenvorlage") : QStringLiteral("Etikettenvorlage")));
  auto job = std::make_unique<Impl::Job>();
  job->layout = std::make_unique<ReportJob>(std::move(*tpl), d->fields, d->variables, d->layouts);
  job->templatePath = path;
  job->projectType = projectType;
  job->flags = flags;
  // The storage path is built from the `file` argument and the current defaults folder.
  if (flags & kToStorage) job->storagePath = storagePathForJob(file);
  // The job is installed only after every check has passed.
  d->job = std::move(job);
  return kOk;
}

int ReportControl::StartPrintJobWithBox(int projectType, QString& file, int flags, int, QWidget* window,
                                        const QString& title) {
  const int status = StartPrintJob(projectType, file, flags);
  // A refused start, or a start under preview, opens no print box.
  if (status != kOk || d->preview) return status;
  d->windows->openPrintBox(title, window);
  d->job->box = true;
  return kOk;
}

int ReportControl::PrintOptionsDialog(QWidget* window, const QString& text) {
  if (!d->job) return d->fail(kNoJob, QStringLiteral("Es läuft kein Druckauftrag"));
  PrintOptionsRequest request;
  request.text = text;
  request.jobTitle = d->title;
  request.templatePath = d->job->templatePath;
  request.projectType = d->job->projectType;
  request.flags = d->job->flags;
  // If the options window is declined, the job is dropped and the caller gets kUserAbort.
  if (d->windows->printOptions(request, window)) return kOk;
  d->dropJob();
  return d->fail(kUserAbort, QStringLiteral("Die Druckoptionen wurden abgebrochen"));
}

int ReportControl::SetPrintOption(int option, int value) {
  d->printOptions.insert(option, value);
  return kOk;
}

int ReportControl::SelectFileDialog(QWidget* window, int projectType, QString& file) {
  const QString chosen = d->windows->selectFile(projectType, file, window);
  // An empty answer means the dialog was cancelled; `file` is then left as it was.
  if (chosen.isEmpty()) return d->fail(kUserAbort, QStringLiteral("Es wurde keine Datei gewählt"));
  file = chosen;
  return kOk;
}

int ReportControl::OpenStorage(const QString& file, const QString& path, int readOnly, int) {
  Impl::OpenedStorage s;
  s.path = storagePathForProject(file, path);
  s.readOnly = readOnly != 0;
  // An existing file is loaded whole now. A missing one is refused when read-only; when writable
  // it starts empty with mustWrite set, so CloseStorage creates it.
  if (QFileInfo::exists(s.path)) {
    QString why;
    auto data = StorageFile::load(s.path, &why);
    if (!data) return d->fail(kFileError, why);
    s.data = std::move(*data);
  } else if (s.readOnly) {
    return d->fail(kFileError, QStringLiteral("Die Druckdatei %1 ist nicht vorhanden").arg(s.path));
  } else {
    s.mustWrite = true;
  }
  // On success the handle is returned instead of a status.
  const int handle = d->nextHandle++;
  d->storages.emplace(handle, std::move(s));
  return handle;
}

int ReportControl::CloseStorage(int handle) {
  auto* s = d->storage(handle);
  if (!s) return d->fail(kBadArgument, QStringLiteral("Unbekannte Kennung %1 einer Druckdatei").arg(handle));
  int status = kOk;
  QString why;
  // A read-only storage, or a loaded one left unchanged, is never rewritten. The entry is erased
  // even when saving fails.
  if (!s->readOnly && s->mustWrite && !s->data.save(s->path, &why)) status = d->fail(kFileError, why);
  d->storages.erase(handle);
  return status;
}

int ReportControl::StoragePageCount(int handle) {
  auto* s = d->storage(handle);
  if (!s) return d->fail(kBadArgument, QStringLiteral("Unbekannte Kennung %1 einer Druckdatei").arg(handle));
  return s->data.pageCount();
}

int ReportControl::AppendStorage(int target, int source) {
  auto* t = d->storage(target);
  auto* s = d->storage(source);
  if (!t || !s) return d->fail(kBadArgument, QStringLiteral("Unbekannte Kennung einer Druckdatei"));
  if (t->readOnly) return d->fail(kBadArgument, QStringLiteral("Die Druckdatei %1 ist nur zum Lesen geöffnet").arg(t->path));
  const StorageFile pages = s->data;  // a storage appended to itself doubles once
  t->data.append(pages);
  t->mustWrite = true;
  return kOk;
}

int ReportControl::StoragePageSize(int handle, int page, QSizeF& sizeMM) {
  auto* s = d->storage(handle);
  if (!s) return d->fail(kBadArgument, QStringLiteral("Unbekannte Kennung %1 einer Druckdatei").arg(handle));
  // Pages are numbered from 1 to pageCount().
  if (page < 1 || page > s->data.pageCount())
    return d->fail(kBadArgument, QStringLiteral("Die Druckdatei %2 hat keine Seite %1").arg(page).arg(s->path));
  sizeMM = s->data.pageSizeMM(page);
  return kOk;
}

int ReportControl::SetStorageJob(int handle, int job) {
  if (!d->storage(handle)) return d->fail(kBadArgument, QStringLiteral("Unbekannte Kennung %1 einer Druckdatei").arg(handle));
  // A storage holds a single job, so only job 1 is accepted.
  if (job != 1) return d->fail(kBadArgument, QStringLiteral("Eine Druckdatei enthält nur den Auftrag 1"));
  return kOk;
}

int ReportControl::DrawStoragePage(int handle, QPainter& painter, int page, const QRectF& target) {
  auto* s = d->storage(handle);
  if (!s) return d->fail(kBadArgument, QStringLiteral("Unbekannte Kennung %1 einer Druckdatei").arg(handle));
  if (page < 1 || page > s->data.pageCount())
    return d->fail(kBadArgument, QStringLiteral("Die Druckdatei %2 hat keine Seite %1").arg(page).arg(s->path));
  if (!painter.isActive()) return d->fail(kBadArgument, QStringLiteral("Das Ausgabegerät ist nicht geöffnet"));
  // An empty target means the whole device the painter draws on.
  const QRectF area = target.isEmpty() ? QRectF(0, 0, painter.device()->width(), painter.device()->height()) : target;
  s->data.drawPage(page, painter, area);
  return kOk;
}

// The extension type is not used; only PDF is offered, and keys are case-folded so later lookups
// ignore case.
int ReportControl::SetExportParameter(int, const QString& format, const QString& key, const QString& value) {
  if (format.compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
    return d->fail(kBadArgument, QStringLiteral("Das Exportformat %1 wird nicht angeboten").arg(format));
  d->exportParameters.insert(key.toCaseFolded(), value);
  return kOk;
}

}  // namespace report
