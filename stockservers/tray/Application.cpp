/*
 * Creates and tears down the tray server's Application objects, connects them to their databases
 * and watches the host object. Each object adds itself to a process-wide list when it is created.
 * The destructor removes it, passes the main window's timer to the newest polling object that is
 * left, and ends the process once no client object remains. Quit and a host that stops answering
 * end the process through the same callback, which does nothing until setProzessEnde sets it.
 * ConnectDatabases either fills groups 4 and 1 from the settings or keeps the groups a client
 * configured, then builds indexes and fresh recordsets.
 */
#include "stockservers/tray/Application.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/clsConnectionHandler.h"
#include "foundation/modDebugOutput.h"
#include "foundation/modSkrivant.h"
#include "platform/automation/LateBinding.h"
#include "platform/data/Connection.h"
#include "platform/data/PasswordMask.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "platform/vb/Format.h"
#include "platform/vb/PathResolver.h"
#include "stockservers/common/LagerIndizes.h"
#include "stockservers/common/modEinstellungen.h"
#include "stockservers/tray/Form1.h"
#include "stockservers/tray/frmInfoWin.h"

namespace {

const QString kQuelle = QStringLiteral("TarneloSrv.Application");
const QString kLagerAnfrage = QStringLiteral("LagerAnfrage");
const QString kJet = QStringLiteral("Microsoft.Jet.OLEDB.4.0;");
const QString kSystemDb = QStringLiteral("Jet OLEDB:System database");

// A function-local static is built on first use, so the callback exists whatever the static
// initialisation order is; endeProzess skips it while it is empty.
std::function<void()>& prozessEnde() {
  static std::function<void()> ende;
  return ende;
}

// The objects alive in the process, oldest first.
std::vector<Application*>& lebende() {
  // The constructor appends and the destructor erases, so the list stays in creation order; the
  // destructor searches it from the back to find the newest polling object.
  static std::vector<Application*> objekte;
  return objekte;
}

// The program folder of the Windows server: the per-user data folder here.
QString AppPfad() { return GetLokalerPfad(); }

}  // namespace

// Conversion errors are swallowed and leave wert at 0, so empty or unreadable text gives 0 instead
// of an error.
double Application::Zahl(const QString& text) {
  double wert = 0;
  vb::ignoreErrors([&] { wert = vb::CDbl(vb::Variant(text.trimmed())); });
  return wert;
}

void Application::setProzessEnde(std::function<void()> ende) { prozessEnde() = std::move(ende); }

Application::Application(bool eigenes) : m_eigenes(eigenes) {
  Form1* form = Form1::aktuell();
  // What the clipboard holds now is not the user's new copy; it stays on the clipboard.
  if (form)
    vb::ignoreErrors([&] {
      if (const QClipboard* clipboard = QGuiApplication::clipboard()) form->strLetzteZwischenablage = clipboard->text();
    });
  // Val of the default "0" means clipboard polling is on; without a main window nothing is taken
  // over, and of several polling objects the last one created owns the window.
  if (vb::Val(GetSetting(kLagerAnfrage, QStringLiteral("AbfrageÜberClipboard"), QStringLiteral("0"))) == 0 && form) {
    form->objApplication = this;
    m_abfrage = true;
    // The default is 500 ms; the upper bound keeps the int cast in range, so 3000000000 stops the
    // timer instead of wrapping.
    const long ms = std::lround(vb::Val(GetSetting(kLagerAnfrage, QStringLiteral("AbfrageIntervall"), QStringLiteral("500"))));
    // An interval of 0 stops the timer, as it always did.
    if (ms > 0 && ms <= INT32_MAX) form->Timer.start(int(ms));
    else form->Timer.stop();
    // The box holds minutes and dividing by 1440 gives days, the unit of OLE date differences: 15
    // becomes about 0.0104.
    dblWebIntervall = Zahl(form->dblUpdateInterval->text()) / 1440;
  }
  // OLE date 0 lies far in the past, so the first AktivCheck and the first web check find a large
  // gap and run at once.
  dtLetzterAktivCheck = vb::fromOleDate(0);
  dtLetzteWebPruefung = vb::fromOleDate(0);
  strAntwortDatei = AppPfad() + QStringLiteral("tarneloweb.txt");
  blnVerbunden = false;
  // This handler has no groups yet, so the first ConnectDatabases connects from the settings
  // unless a client sets its own handler first.
  m_ConnectList = std::make_shared<clsConnectionHandler>();
  DebugOutputInit(QStringLiteral("srvdebug.txt"));
  lebende().push_back(this);
}

Application::~Application() {
  objAccessApp = vb::Variant::nothing();
  // The object is erased before letzter is computed, so it never counts itself as a remaining
  // client.
  std::erase(lebende(), this);
  // One client letting go leaves the others served; the server ends with the last of them.
  const bool letzter = std::none_of(lebende().begin(), lebende().end(), [](const Application* a) { return !a->m_eigenes; });
  if (Form1* form = Form1::aktuell()) {
    if (form->objApplication == this) {
      const auto naechstes = std::find_if(lebende().rbegin(), lebende().rend(), [](const Application* a) { return a->m_abfrage; });
      // With no polling object left, the window gets nullptr and the timer stops at the next step.
      form->objApplication = letzter || naechstes == lebende().rend() ? nullptr : *naechstes;
    }
    if (letzter || !form->objApplication) form->Timer.stop();
    if (letzter) form->hide();
  }
  vb::ignoreErrors([&] { objInfoWin.reset(); });
  // Only the last client's release deletes the response file and ends the process; the others
  // leave the window and timer to those still alive.
  if (!letzter) return;
  vb::ignoreErrors([&] {
    const QString antwort = vb::resolvePath(strAntwortDatei);
    if (QFile::exists(antwort)) QFile::remove(antwort);
  });
  endeProzess();
}

void Application::endeProzess() {
  if (prozessEnde()) prozessEnde()();
}

void Application::Log(const QString& zeile) const {
  // Without a main window the line is dropped.
  if (Form1* form = Form1::aktuell()) form->LogZeile(zeile);
}

vb::Variant Application::ConnectList() const {
  return m_ConnectList ? vb::Variant(m_ConnectList) : vb::Variant::nothing();
}

// A null result from EigeneVerbindungen leaves m_ConnectList empty, which makes the next look-up
// or pass call ConnectDatabases.
void Application::set_ConnectList(const vb::Variant& handler) { m_ConnectList = EigeneVerbindungen(handler, kQuelle); }

void Application::AktivCheck() {
  const QDateTime jetzt = QDateTime::currentDateTime();
  // 0.007 days is about 10 minutes (0.007 × 1440 ≈ 10.1); calls inside that gap return without
  // touching the host.
  if (vb::toOleDate(jetzt) - vb::toOleDate(dtLetzterAktivCheck) <= 0.007) return;
  dtLetzterAktivCheck = jetzt;
  // Without a host object only the time is recorded.
  if (!objAccessApp.isObject() || objAccessApp.isNothing()) return;
  // A host that does not answer has gone away and takes the server with it.
  if (vb::ignoreErrors([&] { automation::callByName(*objAccessApp.object(), QStringLiteral("Aktiv"), automation::CallKind::Get); }))
    Quit();
}

void Application::set_AccessApp(const vb::Variant& objA) {
  // This raises before the assignment, so a value of the wrong type leaves the previous host in
  // place.
  vb::objectOrNothing(objA);
  objAccessApp = objA;
  // This keeps an open info window's host current; InfoWinBereit copies it again whenever the
  // window is made or shown.
  if (objInfoWin) objInfoWin->objTarnelo = objAccessApp;
}

void Application::let_EventClass(const vb::Variant& objH) {
  // Only an object or Nothing: anything else is the client's error, before anything changes.
  vb::objectOrNothing(objH);
  // Each step's error goes to a message box and the next step still runs, so a window that fails
  // to show does not stop the log line.
  const auto schritt = [](auto&& f) {
    if (auto fehler = vb::ignoreErrors(f)) ui::MsgBox(fehler->description(), ui::vbOKOnly);
  };
  schritt([&] {
    objEventClass = objH;
    if (Form1* form = Form1::aktuell()) ui::dialogs().showWindow(*form, QStringLiteral("form1"));
  });
  schritt([&] {
    if (objH.isNothing())
      Log(QStringLiteral("Disconnet ") + vb::formatDate(QDateTime::currentDateTime(), QStringLiteral("dd.mm.yyyy hh:mm:ss")));
    else
      Log(LogZitat(vb::CStr(automation::callByName(*objH.object(), QStringLiteral("ProgrammLinkInfo"), automation::CallKind::Get))));
  });
}

vb::Variant Application::Quit() {
  // Each step swallows its own errors, so a failing hide still reaches endeProzess.
  vb::ignoreErrors([&] { objInfoWin.reset(); });
  vb::ignoreErrors([&] {
    if (Form1* form = Form1::aktuell()) {
      form->Timer.stop();
      form->hide();
    }
  });
  endeProzess();
  return {};
}

void Application::ConnectDatabases() {
  // A handler nobody configured (the start routine's, or a client's that set none) connects
  // from the settings as well: otherwise a server started on its own could never look anything up.
  if (!m_ConnectList || !m_ConnectList->HatGruppen()) {
    Log(QStringLiteral("Connecting via Registry..."));
    // A fresh handler replaces the unconfigured one, so no groups are left over from it.
    m_ConnectList = std::make_shared<clsConnectionHandler>();
    const LagerDatenbanken db = LagerDatenbankenLesen();
    // A failed open is told in the log; the group stays without a connection.
    const auto oeffnen = [&](std::int16_t gruppe, const QString& verbindung) {
      // The failure is logged and the loop goes on to the next group.
      if (auto fehler = vb::ignoreErrors([&] { m_ConnectList->let_SQLGruppe_DB_OpenConnection(gruppe, verbindung); }))
        Log(fehler->description());
    };
    if (vb::textEquals(db.Typ, QStringLiteral("MDB"))) {
      const QString systemDb = SystemDbAnlegen();
      // Group 4 opens DBName and group 1 opens DBNameDat, both through Jet with the one system
      // database from SystemDbAnlegen.
      for (const auto& [gruppe, name] : {std::pair<std::int16_t, QString>{4, db.DBName}, {1, db.DBNameDat}}) {
        m_ConnectList->let_SQLGruppe_DB_Provider(gruppe, kJet);
        m_ConnectList->let_SQLGruppe_DB_Properties(gruppe, kSystemDb, systemDb);
        const QString datei = TarneloPfad(name);
        Log(QStringLiteral("Database: ") + datei);
        oeffnen(gruppe, QStringLiteral("Data Source=") + data::connectionValue(datei));
      }
    } else if (vb::textEquals(db.Typ, QStringLiteral("SQL-Server"))) {
      // Both groups open the same connection string; the log line that follows masks its
      // passwords.
      oeffnen(4, db.ODBC_Connect);
      oeffnen(1, db.ODBC_Connect);
      Log(QStringLiteral("Connect: ") + data::maskPasswords(db.ODBC_Connect));
    }
  } else {
    Log(QStringLiteral("Connecting via Program..."));
  }
  // Indexes are built on group 4 in both branches, and any failure here is swallowed.
  vb::ignoreErrors([&] { LagerIndizesAnlegen(*m_ConnectList->SQLGruppe_Connection(4), [this](const QString& zeile) { Log(zeile); }); });
  objRsAbfrage = std::make_shared<data::Recordset>();
  objRsHilfe = std::make_shared<data::Recordset>();
  colAbfrage = vb::Collection<vb::Variant>();
  // This is set even when opening failed, so SearchArtNr does not connect again unless ConnectList
  // was set to Nothing.
  blnVerbunden = true;
}
