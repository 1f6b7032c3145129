/*
 * Loads one form's print settings for one workstation and answers the print run's questions from
 * them. LoadDruckForm reads the form's row of Auftrag_Formular_Neu into a collection of values by
 * column name, the routes that send ranges of copies and pages to a printer and tray, and the
 * archive printer. It must run before the accessors: the text accessors raise error 91 while no
 * row is loaded, and FindDruckerRoute raises it before any load. Each route query calls
 * FindDruckerRoute, which sets the current route that routeValue reads. A load step that fails
 * shows its error in a message box and the load goes on, except that a lost server or a locked
 * file is only logged and stops the remaining steps.
 */
#include "engine/clsDruckerSchacht.h"

#include <array>

#include "engine/clsPrinterCollection.h"
#include "engine/modSkrivant.h"
#include "engine/modSystem.h"
#include "foundation/modFiles.h"
#include "foundation/modSkrivant.h"
#include "foundation/modUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"

namespace {

// Workstation name of the routes that hold for every workstation.
const QString kGlobal = QStringLiteral("$GLOBAL$");
const QString kStandard = QStringLiteral("Standard");
// Marks a route stored as "Standard", whose printer is the default printer's name (maybe none).
const QString kStandardRoute = QStringLiteral("StandardRoute");

// Statements the databases failed so far because their server was lost or their file held
// locked past the wait: either fails a load as a whole.
long datenbankAusfaelle() { return data::connectionLosses().count + data::lockFailures().count; }

// A failure while loading is shown with its description and the load goes on.
template <typename F>
void showOnError(F&& step) {
  // The count is taken before the step so that only this step's failures are compared.
  const long ausfaelle = datenbankAusfaelle();
  // The error is swallowed here, so a caller's loop or sequence goes on after a failed step.
  if (auto e = vb::ignoreErrors(std::forward<F>(step))) {
    // Told once by whoever loads the form, not a box a step.
    if (datenbankAusfaelle() != ausfaelle) {
      vb::logTrappedLine(e->description());
      return;
    }
    ui::MsgBox(e->description());
  }
}

std::shared_ptr<data::Recordset> openReadOnly(const QString& sql, const data::Parameters& values) {
  auto rs = std::make_shared<data::Recordset>();
  rs->Open(sql, vb::Variant(FormularConnection()), data::adOpenForwardOnly, data::adLockReadOnly, data::adCmdUnspecified,
           values);
  return rs;
}

vb::Variant field(const data::Recordset& rs, const QString& name) {
  return rs.Fields(vb::Variant(name))->Value();
}

// Null is not zero, so a null upper bound stays null and that route never matches in
// FindDruckerRoute.
bool isZero(const vb::Variant& v) { return !v.isNull() && vb::CDbl(v) == 0; }

// One route from the current row of a route query. A "Standard" printer becomes the default
// printer's device name; its bin entries are there only when that printer is installed.
vb::Collection<vb::Variant> routeFromRow(const data::Recordset& rs, clsPrinterCollection& printers,
                                         std::optional<QString>& defaultPrinter) {
  vb::Collection<vb::Variant> route;
  route.Add(field(rs, QStringLiteral("VonExemplar")), QStringLiteral("VonExemplar"));
  const vb::Variant bisExemplar = field(rs, QStringLiteral("BisExemplar"));
  // An upper bound of 0 means open-ended: BisExemplar 0 becomes 999 and BisSeite 0 becomes 99999.
  route.Add(isZero(bisExemplar) ? vb::Variant(999) : bisExemplar, QStringLiteral("BisExemplar"));
  route.Add(field(rs, QStringLiteral("VonSeite")), QStringLiteral("VonSeite"));
  const vb::Variant bisSeite = field(rs, QStringLiteral("BisSeite"));
  route.Add(isZero(bisSeite) ? vb::Variant(99999) : bisSeite, QStringLiteral("BisSeite"));
  const vb::Variant drucker = field(rs, QStringLiteral("Drucker"));
  if (!drucker.isNull() && vb::textEquals(vb::CStr(drucker), kStandard)) {
    // The default printer's name is asked for at most once per load and shared by every "Standard"
    // route.
    if (!defaultPrinter) defaultPrinter = DefaultPrinterName();
    route.Add(vb::Variant(*defaultPrinter), QStringLiteral("Drucker"));
    // The marker lets OhneDrucker count a Standard route as having a printer even when the default
    // printer's name is empty.
    route.Add(vb::Variant(true), kStandardRoute);
    // When the default printer is not installed, the route has no tray entries and SchachtNr and
    // SchachtText fall back to 0 and empty.
    if (printers.SeekPrinter(*defaultPrinter)) {
      route.Add(vb::Variant(0), QStringLiteral("SchachtNr"));
      route.Add(vb::Variant(kStandard), QStringLiteral("SchachtText"));
    }
  } else {
    route.Add(drucker, QStringLiteral("Drucker"));
    route.Add(field(rs, QStringLiteral("SchachtText")), QStringLiteral("SchachtText"));
    // A null tray number becomes 0.
    route.Add(NZ(field(rs, QStringLiteral("SchachtNr")), vb::Variant(0)), QStringLiteral("SchachtNr"));
  }
  route.Add(NZ(field(rs, QStringLiteral("LetzteSeiteZuerst")), vb::Variant(false)), QStringLiteral("LetzteSeiteZuerst"));
  return route;
}

}  // namespace

clsDruckerSchacht::clsDruckerSchacht(QObject* parent) : QObject(parent) {}

clsDruckerSchacht::~clsDruckerSchacht() = default;

void clsDruckerSchacht::LoadDruckForm(const QString& RechnerName, int FormNummer, int FormStatus) {
  m_archivDrucker.clear();
  // The routes are emptied before anything is read, so a failed load never leaves the previous
  // form's routes behind.
  m_routes.emplace();
  m_rechnerName = RechnerName;
  // A database that failed one statement is asked nothing more: a locked file is waited for once.
  const long ausfaelle = datenbankAusfaelle();
  // After the first database failure, the later steps do not run.
  const auto weiter = [&] { return datenbankAusfaelle() == ausfaelle; };
  loadFormRow(FormNummer, FormStatus);
  if (weiter()) loadRoutes(FormNummer, FormStatus);
  // openRouten may have switched m_rechnerName to "$GLOBAL$" while the routes were read; the
  // archive printer lookup starts again at the workstation's own rows.
  m_rechnerName = RechnerName;
  if (weiter()) loadArchivDrucker(FormNummer, FormStatus);
}

void clsDruckerSchacht::loadFormRow(int FormNummer, int FormStatus) {
  // A form number without a row must not print with the settings of the form loaded before.
  m_values.reset();
  std::shared_ptr<data::Recordset> rs;
  showOnError([&] {
    rs = openReadOnly(QStringLiteral("SELECT * FROM Auftrag_Formular_Neu WHERE FormNummer=? AND FormStatus=?"),
                      {FormNummer, FormStatus});
  });
  // A failed open leaves `rs` null and m_values empty.
  if (!rs) return;
  showOnError([&] {
    // Without a row m_values stays empty: the text accessors raise 91, letValue does nothing and
    // BerichtArt gives -1.
    if (rs->Eof()) return;
    m_values.emplace();
    const auto fields = rs->Fields();
    for (int i = 0; i < fields->Count(); ++i) {
      // A column that fails is skipped, and the remaining columns are still read.
      showOnError([&] {
        const auto f = fields->Item(vb::Variant(i));
        const QString name = f->Name();
        // A null column is stored as one blank, not as Null.
        const vb::Variant value = NZ(f->Value(), vb::Variant(QStringLiteral(" ")));
        if (vb::textEquals(name, QStringLiteral("Formatdatei"))) {
          const QString datei = ExpandDatenPfad(vb::CStr(value));
          m_values->Add(vb::Variant(datei), name);
          // A missing template file is reported, but its expanded path is stored anyway.
          if (!DateiExistiert(datei))
            ui::MsgBox(QStringLiteral("Druckvorlage '") + datei + QStringLiteral("' nicht gefunden!"), ui::vbCritical,
                       QStringLiteral("Skrivant"));
        } else {
          m_values->Add(value, name);
        }
      });
    }
  });
  showOnError([&] { rs->Close(); });
}

void clsDruckerSchacht::loadRoutes(int FormNummer, int FormStatus) {
  // Like the form row, routes never outlive the form they were loaded for.
  m_routes.emplace();
  // No route is current until FindDruckerRoute matches one.
  m_currentRoute = -1;
  std::shared_ptr<data::Recordset> rs;
  showOnError([&] { rs = openRouten(FormNummer, FormStatus, QStringLiteral(" AND VonExemplar>0")); });

  // A fresh snapshot on every load, so a printer installed since the last job is seen.
  clsPrinterCollection printers;
  if (!rs) return;
  std::optional<QString> defaultPrinter;  // asked once per load, only when a route needs it
  showOnError([&] {
    // A row that fails is skipped by the inner handler; a failing MoveNext ends the loop through
    // the outer one.
    for (; !rs->Eof(); rs->MoveNext())
      showOnError([&] { m_routes->push_back(routeFromRow(*rs, printers, defaultPrinter)); });
  });
  showOnError([&] { rs->Close(); });
}

void clsDruckerSchacht::loadArchivDrucker(int FormNummer, int FormStatus) {
  showOnError([&] {
    // Rows with VonExemplar -1 hold the archive printer, while routes have VonExemplar above 0;
    // only the first row's printer is used, and null becomes empty.
    auto rs = openRouten(FormNummer, FormStatus, QStringLiteral(" AND VonExemplar=-1"));
    if (!rs->Eof()) m_archivDrucker = vb::CStr(NZ(field(*rs, QStringLiteral("Drucker"))));
    rs->Close();
  });
}

std::shared_ptr<data::Recordset> clsDruckerSchacht::openRouten(int FormNummer, int FormStatus,
                                                               const QString& Bedingung) {
  // The query reads m_rechnerName each time it runs, so the second run uses "$GLOBAL$".
  const auto query = [&] {
    data::Parameters werte;
    const QString rechner =
        FormularConnection()->dialect().caseBlindEquals(QStringLiteral("RechnerName"), m_rechnerName, werte);
    werte.insert(werte.end(), {FormNummer, FormStatus});
    return openReadOnly(QStringLiteral("SELECT * FROM Auftrag_Formular_Druckerschacht_Neu WHERE ") + rechner +
                            QStringLiteral(" AND FormNummer=? AND FormStatus=?") + Bedingung,
                        werte);
  };
  auto rs = query();
  // Never merged: the global rows are read only when the workstation has none of its own.
  if (rs->Eof() && !vb::textEquals(m_rechnerName, kGlobal)) {
    rs->Close();
    m_rechnerName = kGlobal;
    rs = query();
  }
  return rs;
}

QString clsDruckerSchacht::ArchivDrucker() const { return m_archivDrucker; }

short clsDruckerSchacht::ArchivDruckerSchacht() const { return 0; }

vb::Variant clsDruckerSchacht::MEFont(const QString& GewuenschterWert) const {
  // The only accepted names; for example "Size" is read from the value stored as "MEFont_Size".
  static const std::array<QString, 7> kAttribute = {
      QStringLiteral("Name"),      QStringLiteral("Size"),          QStringLiteral("Bold"), QStringLiteral("Italic"),
      QStringLiteral("Underline"), QStringLiteral("Strikethrough"), QStringLiteral("Color")};
  for (const QString& a : kAttribute) {
    if (vb::textEquals(a, GewuenschterWert)) {
      if (!m_values) vb::raise(vb::ErrObjectNotSet);
      return m_values->Item(QStringLiteral("MEFont_") + GewuenschterWert);
    }
  }
  // Any other name is reported and gives an empty Variant.
  ui::MsgBox(QStringLiteral("Ungültige Parameterangabe für Mengeneinheit Fontwerte"));
  return {};
}

QString clsDruckerSchacht::text(const QString& key) const {
  if (!m_values) vb::raise(vb::ErrObjectNotSet);
  return vb::CStr(m_values->Item(key));
}

void clsDruckerSchacht::letValue(const QString& key, const vb::Variant& value) {
  // Without a loaded row, values set are dropped.
  if (!m_values) return;
  if (!m_values->Contains(key)) {
    m_values->Add(value, key);
    return;
  }
  // Only a real change replaces the entry: a text differing in letter case alone is kept.
  // A value that cannot be compared with the stored one (a number over a blank) is a change.
  bool same = false;
  // A compare that raises leaves `same` false, so the value is replaced.
  vb::ignoreErrors([&] { same = vb::compare(m_values->Item(key), value) == 0; });
  if (same) return;
  // The entry is replaced by removing it and adding it again under the same key.
  m_values->Remove(key);
  m_values->Add(value, key);
}

QString clsDruckerSchacht::Formatdatei() const { return text(QStringLiteral("Formatdatei")); }
void clsDruckerSchacht::let_Formatdatei(const QString& value) { letValue(QStringLiteral("Formatdatei"), value); }
// The document title is stored in the column "ÜberschriftText".
QString clsDruckerSchacht::DokumentTitel() const { return text(QStringLiteral("ÜberschriftText")); }
void clsDruckerSchacht::let_DokumentTitel(const QString& value) { letValue(QStringLiteral("ÜberschriftText"), value); }
QString clsDruckerSchacht::Absender() const { return text(QStringLiteral("Absender")); }
void clsDruckerSchacht::let_Absender(const QString& value) { letValue(QStringLiteral("Absender"), value); }
QString clsDruckerSchacht::Kopftext() const { return text(QStringLiteral("Kopftext")); }
void clsDruckerSchacht::let_Kopftext(const QString& value) { letValue(QStringLiteral("Kopftext"), value); }
QString clsDruckerSchacht::ProjektText() const { return text(QStringLiteral("ProjektText")); }
void clsDruckerSchacht::let_ProjektText(const QString& value) { letValue(QStringLiteral("ProjektText"), value); }
QString clsDruckerSchacht::BauherrText() const { return text(QStringLiteral("BauherrText")); }
void clsDruckerSchacht::let_BauherrText(const QString& value) { letValue(QStringLiteral("BauherrText"), value); }
QString clsDruckerSchacht::GewerkText() const { return text(QStringLiteral("GewerkText")); }
void clsDruckerSchacht::let_GewerkText(const QString& value) { letValue(QStringLiteral("GewerkText"), value); }
QString clsDruckerSchacht::KundenNrText() const { return text(QStringLiteral("KundenNrText")); }
void clsDruckerSchacht::let_KundenNrText(const QString& value) { letValue(QStringLiteral("KundenNrText"), value); }
QString clsDruckerSchacht::AngebotNrText() const { return text(QStringLiteral("AngebotNrText")); }
void clsDruckerSchacht::let_AngebotNrText(const QString& value) { letValue(QStringLiteral("AngebotNrText"), value); }
QString clsDruckerSchacht::SachbearbeiterText() const { return text(QStringLiteral("SachbearbeiterText")); }
void clsDruckerSchacht::let_SachbearbeiterText(const QString& value) {
  letValue(QStringLiteral("SachbearbeiterText"), value);
}
QString clsDruckerSchacht::DatumText() const { return text(QStringLiteral("DatumText")); }
void clsDruckerSchacht::let_DatumText(const QString& value) { letValue(QStringLiteral("DatumText"), value); }
QString clsDruckerSchacht::ProjektNrText() const { return text(QStringLiteral("ProjektNrText")); }
void clsDruckerSchacht::let_ProjektNrText(const QString& value) { letValue(QStringLiteral("ProjektNrText"), value); }
QString clsDruckerSchacht::NettoBetragText() const { return text(QStringLiteral("NettoBetragText")); }
void clsDruckerSchacht::let_NettoBetragText(const QString& value) {
  letValue(QStringLiteral("NettoBetragText"), value);
}
QString clsDruckerSchacht::EndBetragText() const { return text(QStringLiteral("EndBetragText")); }
void clsDruckerSchacht::let_EndBetragText(const QString& value) { letValue(QStringLiteral("EndBetragText"), value); }
QString clsDruckerSchacht::MwStText() const { return text(QStringLiteral("MWStText")); }
void clsDruckerSchacht::let_MwStText(const QString& value) { letValue(QStringLiteral("MWStText"), value); }
QString clsDruckerSchacht::AllgemeinSchlussText() const { return text(QStringLiteral("AllgemeinSchlussText")); }
void clsDruckerSchacht::let_AllgemeinSchlussText(const QString& value) {
  letValue(QStringLiteral("AllgemeinSchlussText"), value);
}

short clsDruckerSchacht::AnzahlKopien() const {
  // A blank from a null column gives Val 0, so no copies; "2" gives 2.
  return vb::CInt(vb::Variant(vb::Val(text(QStringLiteral("AnzahlKopien")))));
}

void clsDruckerSchacht::let_AnzahlKopien(short value) {
  letValue(QStringLiteral("AnzahlKopien"), vb::Variant(static_cast<std::int16_t>(value)));
}

// -1 stands for no row loaded or a value that cannot be converted.
short clsDruckerSchacht::BerichtArt() const {
  short art = -1;
  vb::ignoreErrors([&] {
    if (!m_values) vb::raise(vb::ErrObjectNotSet);
    art = vb::CInt(m_values->Item(QStringLiteral("BerichtArt")));
  });
  return art;
}

bool clsDruckerSchacht::FindDruckerRoute(short Exemplar, short DruckSeite) {
  if (!m_routes) vb::raise(vb::ErrObjectNotSet);
  bool found = false;
  // Both bounds are inclusive, and a null bound never matches.
  const auto within = [](const vb::Variant& von, double n, const vb::Variant& bis) {
    return !von.isNull() && !bis.isNull() && vb::CDbl(von) <= n && n <= vb::CDbl(bis);
  };
  for (size_t i = 0; i < m_routes->size(); ++i) {
    const Route& r = (*m_routes)[i];
    // No early exit: the last route that contains the pair wins.
    if (within(r.Item(QStringLiteral("VonExemplar")), Exemplar, r.Item(QStringLiteral("BisExemplar"))) &&
        within(r.Item(QStringLiteral("VonSeite")), DruckSeite, r.Item(QStringLiteral("BisSeite")))) {
      m_currentRoute = static_cast<int>(i);
      found = true;
    }
  }
  // When nothing matches, m_currentRoute keeps its value, and the callers return their defaults
  // without reading it.
  return found;
}

bool clsDruckerSchacht::OhneDrucker(short Exemplar, short DruckSeite) {
  if (!FindDruckerRoute(Exemplar, DruckSeite)) return false;
  const Route& r = (*m_routes)[static_cast<size_t>(m_currentRoute)];
  // Only a matching route that is not a Standard route and has an empty printer name prints
  // without a printer.
  return !r.Contains(kStandardRoute) &&
         vb::CStr(routeValue(QStringLiteral("Drucker"), vb::Variant(QString()))).isEmpty();
}

// Callers call this only after FindDruckerRoute succeeded, so m_currentRoute points at a route.
vb::Variant clsDruckerSchacht::routeValue(const QString& key, const vb::Variant& fallback) const {
  const Route& r = (*m_routes)[static_cast<size_t>(m_currentRoute)];
  // A missing key, like the tray entries of a Standard route whose printer is not installed, and a
  // null value both give the fallback.
  if (!r.Contains(key)) return fallback;
  return NZ(r.Item(key), fallback);
}

bool clsDruckerSchacht::LetzteSeiteZuerst(short Exemplar, short DruckSeite) {
  if (!FindDruckerRoute(Exemplar, DruckSeite)) return false;
  return vb::CBool(routeValue(QStringLiteral("LetzteSeiteZuerst"), vb::Variant(false)));
}

QString clsDruckerSchacht::Drucker(short Exemplar, short DruckSeite) {
  if (!FindDruckerRoute(Exemplar, DruckSeite)) return {};
  return vb::CStr(routeValue(QStringLiteral("Drucker"), vb::Variant(QString())));
}

int clsDruckerSchacht::SchachtNr(short Exemplar, short DruckSeite) {
  if (!FindDruckerRoute(Exemplar, DruckSeite)) return 0;
  // With no matching route, or no tray entry, the tray number is 0.
  return vb::CLng(routeValue(QStringLiteral("SchachtNr"), vb::Variant(0)));
}

QString clsDruckerSchacht::SchachtText(short Exemplar, short DruckSeite) {
  if (!FindDruckerRoute(Exemplar, DruckSeite)) return {};
  return vb::CStr(routeValue(QStringLiteral("SchachtText"), vb::Variant(QString())));
}
