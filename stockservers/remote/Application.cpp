/*
 * Creates the TarneloDCOM.Application objects clients use. Each object opens groups 4 and 1 from
 * the stock settings and notes their SQLite files for the file watch. A process-wide count of
 * client objects lets the last one released end the process. infofelder loads the branch list and
 * the wholesalers' address numbers on its first full success, then returns the field list.
 * EventClassSetzen stores the client's link object and logs what it reports. Every log line goes
 * to the current Form1, and is dropped when there is none.
 */
#include "stockservers/remote/Application.h"

#include <QCoreApplication>

#include "foundation/clsConnectionHandler.h"
#include "foundation/modUtils.h"
#include "platform/automation/LateBinding.h"
#include "platform/data/Connection.h"
#include "platform/data/PasswordMask.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "stockservers/common/LagerIndizes.h"
#include "stockservers/common/modEinstellungen.h"
#include "stockservers/remote/Form1.h"

namespace dcom {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kJet = QStringLiteral("Microsoft.Jet.OLEDB.4.0;");
constexpr std::int16_t kArtikel = 4;
constexpr std::int16_t kBuchDat = 1;

// Clients' objects alive in the process.
int& kundenObjekte() {
  // The count is shared by all objects in the process. Only objects created with `eigenes` false
  // change it.
  static int anzahl = 0;
  return anzahl;
}

std::function<void()>& prozessEnde() {
  static std::function<void()> ende;
  return ende;
}

}  // namespace

Application::Application(bool eigenes) : m_eigenes(eigenes), objConHandler(std::make_shared<clsConnectionHandler>()) {
  const LagerDatenbanken db = LagerDatenbankenLesen();
  if (vb::textEquals(db.Typ, QStringLiteral("MDB"))) {
    // One system database is set up once and used by both Jet groups.
    const QString systemDb = SystemDbAnlegen();
    for (const auto& [gruppe, name] : {std::pair{kArtikel, db.DBName}, std::pair{kBuchDat, db.DBNameDat}}) {
      objConHandler->let_SQLGruppe_DB_Provider(gruppe, kJet);
      objConHandler->let_SQLGruppe_DB_Properties(gruppe, QStringLiteral("Jet OLEDB:System database"), systemDb);
      const QString datei = TarneloPfad(name);
      log(kCrLf + QStringLiteral("Database: ") + datei);
      // The file name comes from TarneloPfad, and connectionValue prepares it for the connection
      // string.
      objConHandler->let_SQLGruppe_DB_OpenConnection(gruppe, QStringLiteral("Data Source=") + data::connectionValue(datei));
    }
    // The article database gets its indexes once both groups are open.
    LagerIndizesAnlegen(*objConHandler->SQLGruppe_Connection(kArtikel), [this](const QString& zeile) { log(kCrLf + zeile); });
    // The first call notes each group's file, so a later backup renamed over it is recognised.
    dateienPruefen();
  } else if (vb::textEquals(db.Typ, QStringLiteral("SQL-Server"))) {
    // Passwords in the ODBC string are masked before the string reaches the log.
    log(kCrLf + QStringLiteral("Start to Connect: ") + data::maskPasswords(db.ODBC_Connect) + QLatin1Char(' ') + jetzt());
    objConHandler->let_SQLGruppe_DB_OpenConnection(kArtikel, db.ODBC_Connect);
    objConHandler->let_SQLGruppe_DB_OpenConnection(kBuchDat, db.ODBC_Connect);
    log(QStringLiteral(" - connected: ") + jetzt());
  }
  objRsAbfrage = std::make_shared<data::Recordset>();
  // The program's own object is left out of the count, so it never keeps the server alive for
  // clients.
  if (!m_eigenes) ++kundenObjekte();
}

Application::~Application() {
  // A client that lets go leaves the others served; the server ends with the last of them.
  if (!m_eigenes) --kundenObjekte();
  if (kundenObjekte() > 0) return;
  if (prozessEnde()) {
    // A hook set with setProzessEnde replaces the default ending entirely.
    prozessEnde()();
    return;
  }
  if (Form1* form = Form1::aktuell()) form->Unload();
  QCoreApplication::quit();
}

void Application::setProzessEnde(std::function<void()> ende) { prozessEnde() = std::move(ende); }

void Application::Quit() {
  // A failure while unloading the window is passed over, and the process is told to quit
  // regardless.
  vb::ignoreErrors([] {
    if (Form1* form = Form1::aktuell()) form->Unload();
  });
  QCoreApplication::quit();
}

void Application::let_EventClass(const vb::Variant& objH) { EventClassSetzen(objH); }

void Application::set_EventClass(const vb::Variant& objH) { EventClassSetzen(objH); }

void Application::EventClassSetzen(const vb::Variant& objH) {
  // Only an object or Nothing: anything else is the client's error, before anything changes.
  vb::objectOrNothing(objH);
  const auto schritt = [](auto&& f) {
    // A failing step is shown in a message box and not passed to the client, and the next step
    // still runs.
    if (auto fehler = vb::ignoreErrors(f)) ui::MsgBox(fehler->description());
  };
  schritt([&] {
    objEventClass = objH;
    if (Form1* form = Form1::aktuell()) form->show();
  });
  schritt([&] {
    if (objH.isNothing()) {
      log(kCrLf + QStringLiteral("Disconnet ") + jetzt());
    } else {
      // The link object's ProgrammLinkInfo property is read by name. Its text is shortened by
      // LogZitat before it is logged.
      log(kCrLf + LogZitat(vb::CStr(automation::callByName(*objH.object(), QStringLiteral("ProgrammLinkInfo"), automation::CallKind::Get))));
    }
  });
}

// Init does nothing.
void Application::Init() {}

void Application::log(const QString& text) {
  if (Form1* form = Form1::aktuell()) form->InfoAnfuegen(text);
}

void Application::dateienPruefen() {
  m_dateien.pruefen(*objConHandler, {kArtikel, kBuchDat}, [this](const QString& zeile) { log(kCrLf + zeile); });
}

data::Recordset& Application::abfrage(std::int16_t gruppe, const QString& sql, const data::Parameters& werte) {
  // The returned reference is to the record set objRsAbfrage now holds. The next abfrage call
  // replaces it, so callers read each result before their next query.
  objRsAbfrage = std::make_shared<data::Recordset>();
  objRsAbfrage->Open(sql, vb::Variant(objConHandler->SQLGruppe_Connection(gruppe)), data::adOpenStatic,
                     data::adLockUnspecified, data::adCmdUnspecified, werte);
  return *objRsAbfrage;
}

QString Application::infofelder() {
  // The whole log is rewritten with "Infofelder:" in front of its current text and the error after
  // it.
  const auto melden = [](const vb::VbError& fehler) {
    if (Form1* form = Form1::aktuell())
      form->setInfoText(QStringLiteral("Infofelder:") + form->InfoText() + kCrLf + fehler.description());
  };
  const auto schritt = [&](auto&& f) {
    // A failure inside a row is reported and that row is skipped. The loop then goes on with the
    // next row.
    if (auto fehler = vb::ignoreErrors(f)) melden(*fehler);
  };
  // A table that cannot be read is the client's error: the list without the branches would say
  // the shop has none. The next call reads again.
  const auto lesen = [&](auto&& f) {
    if (auto fehler = vb::ignoreErrors(f)) {
      melden(*fehler);
      // The error is raised again, so blnFilialenGeladen stays false and the next call reads from
      // the start.
      throw *fehler;
    }
  };
  if (!blnFilialenGeladen) {
    lesen([&] { dateienPruefen(); });
    data::Recordset* rs = nullptr;
    // In the order of their numbers on every database, not in whatever order a server keeps them.
    lesen([&] {
      rs = &abfrage(kArtikel, QStringLiteral("SELECT FilialNr, Bezeichnung ") +
                                  QStringLiteral("FROM Artikel_Filialen ORDER BY FilialNr"));
    });
    colFilialen.clear();
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      schritt([&] {
        // Bezeichnung Null becomes an empty name. A FilialNr that does not convert drops only that
        // branch.
        colFilialen << Filiale{vb::CStr(NZ(rs->Fields(vb::Variant("Bezeichnung"))->Value())),
                               vb::CLng(rs->Fields(vb::Variant("FilialNr"))->Value())};
      });
    }
    schritt([&] {
      if (rs) rs->Close();
      // The window is shown only when at least one branch exists.
      if (Form1* form = Form1::aktuell()) form->setVisible(!colFilialen.isEmpty());
    });

    rs = nullptr;
    lesen([&] {
      const auto& dialect = objConHandler->SQLGruppe_Connection(kBuchDat)->dialect();
      // The dialect turns the "*AdressNr" wildcard into its own LIKE pattern, so the same query
      // works on Jet and on SQL Server.
      rs = &abfrage(kBuchDat, QStringLiteral("SELECT Vorgaben.* ") + QStringLiteral("FROM Vorgaben WHERE Feldname Like '") +
                                  dialect.likePattern(QStringLiteral("*AdressNr")) + QStringLiteral("' "));
    });
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      schritt([&] {
        const QString name = vb::CStr(NZ(rs->Fields(vb::Variant("FeldName"))->Value()));
        // Names are matched regardless of letter case. Any other Vorgaben row leaves every number
        // unchanged.
        std::int32_t* ziel = vb::textEquals(name, QStringLiteral("KNOAdressNr"))       ? &lngKNOAdressNr
                             : vb::textEquals(name, QStringLiteral("LibriAdressNr"))   ? &lngLibriAdressNr
                             : vb::textEquals(name, QStringLiteral("KOEAdressNr"))     ? &lngKOEAdressNr
                             : vb::textEquals(name, QStringLiteral("UmbreitAdressNr")) ? &lngUmbreitAdressNr
                                                                                       : nullptr;
        // A Null value gives 0. A value that does not convert raises inside schritt, which logs it
        // and leaves the number at 0.
        if (ziel) *ziel = vb::CLng(NZ(rs->Fields(vb::Variant("Wert"))->Value(), vb::Variant(0)));
      });
    }
    schritt([&] {
      if (rs) rs->Close();
    });
    blnFilialenGeladen = true;
  }
  QString liste = QStringLiteral("70:am Lager|") + QStringLiteral("80:Bestellt|81:Reserviert|82:Abholfach|83:offene Bestellung|");
  // Field 84 is offered only when at least one branch was loaded.
  if (!colFilialen.isEmpty()) liste += QStringLiteral("84") + QStringLiteral(":Filialen|");
  return liste;
}

}  // namespace dcom
