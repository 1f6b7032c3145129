// Editing in the template manager: new, delete, copy and paste of templates, and the load and
// save of the setting panels for the current node.
#include "configuration/ctrArchivierungsDrucker.h"
#include "configuration/ctrDruckerschacht.h"
#include "configuration/ctrFormatdatei.h"
#include "configuration/ctrMahnAllgTexte.h"
#include "configuration/ctrMahnVorSchluss.h"
#include "configuration/ctrTexte.h"
#include "configuration/clsMenuHandler.h"
#include "configuration/frmDruckFormulare.h"
#include "configuration/modPanelWerte.h"
#include "engine/modSkrivant.h"
#include "engine/modSystem.h"
#include "foundation/clsConnectionHandler.h"
#include "foundation/modSkrivant.h"
#include "platform/data/Field.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ProgramInfo.h"
#include "platform/vb/Convert.h"
#include "platform/vb/VbError.h"

#include <QAction>
#include <QMenu>

namespace configuration {

namespace {

void setzen(data::Recordset& rs, const QString& name, const vb::Variant& wert) {
  rs.Fields(vb::Variant(name))->let_Value(wert);
}

}  // namespace

// True only for a node of a real template: a form type node has template number 0 and so is never
// saved, and a blank node kind saves nothing either.
bool frmDruckFormulare::MussSpeichern() const {
  return intFormNummer > 0 && intFormStatus >= 0 && !strKnotenArt.trimmed().isEmpty();
}

// A kind such as "M2" ends in a digit whose Val is 2, so it is a dunning stage; "M0" and "MA" give
// Val 0 and are handled like an ordinary form row.
bool frmDruckFormulare::IstMahnstufe() const {
  return strKnotenArt.startsWith(QLatin1Char('M'), Qt::CaseInsensitive) && !strKnotenArt.isEmpty() &&
         vb::Val(strKnotenArt.right(1)) > 0;
}

// Opens the current node's row dynamic and optimistic, so the caller can edit it or add it. The
// bound values follow the placeholders in order: FormNummer, FormStatus, then Mahnstufe for
// dunning rows. Verbindung() raises 3709 when the connection now reaches another database than the
// one in `datenbank`.
std::shared_ptr<data::Recordset> frmDruckFormulare::FormularZeile(bool mahnung, const Formulardatenbank& datenbank) const {
  QString sql = mahnung ? QStringLiteral("SELECT * FROM Auftrag_Formular_Mahnung WHERE FormNummer=?")
                        : QStringLiteral("SELECT * FROM Auftrag_Formular_Neu WHERE FormNummer=?");
  sql += QStringLiteral(" AND FormStatus=?");
  data::Parameters werte = {intFormNummer, intFormStatus};
  if (mahnung) {
    sql += QStringLiteral(" AND Mahnstufe=?");
    werte.push_back(intMahnstufe);
  }
  auto rs = std::make_shared<data::Recordset>();
  rs->Open(sql, vb::Variant(datenbank.Verbindung()), data::adOpenDynamic, data::adLockOptimistic,
           data::adCmdUnspecified, werte);
  return rs;
}

void frmDruckFormulare::WerteLaden() {
  // The node is saved where it is read, whatever database the handler reaches by then.
  m_knotenDatenbank = m_datenbank;
  if (IstMahnstufe()) {
    // A dunning stage loads only the dunning panel and counts as loaded even without a row,
    // because WerteSpeichern adds the missing row on the next save.
    auto rs = FormularZeile(true, m_knotenDatenbank);
    m_ctrMahnVorSchluss->LoadData(*rs);
    m_zeileGeladen = true;
    rs->Close();
    return;
  }
  auto rs = FormularZeile(false, m_knotenDatenbank);
  // The record panels and the menu handler are filled only when the row exists; otherwise
  // m_zeileGeladen is not set here.
  if (!rs->Eof()) {
    m_ctrFormatdatei->LoadData(*rs);
    ctrTexte1->LoadData(*rs);
    // Global nodes read the routes stored under "$GLOBAL$", and local nodes those under this
    // workstation's name.
    const QString rechner = strGlobalLokal == QLatin1String("G") ? QStringLiteral("$GLOBAL$") : GetRechnerName();
    if (strKnotenArt.startsWith(QLatin1Char('D'), Qt::CaseInsensitive))
      Druckerwahl->LoadData(intFormStatus, intFormNummer, rechner);
    else if (strKnotenArt.startsWith(QLatin1Char('A'), Qt::CaseInsensitive))
      m_ctrArchivierungsDrucker->LoadData(intFormStatus, intFormNummer, rechner);
    // The placeholder menu is reset and its six actions are registered again with the keys they
    // insert, then tied to the form status read from the row.
    objMenuHandler->Init();
    for (const auto& [name, key] : {std::pair{"mnuPlatzhalterYYYY", "YYYY"}, {"mnuPlatzhalterYYYYMMDD", "YYYYMMDD"},
                                    {"mnuPlatzhalterYYMMDD", "YYMMDD"}, {"mnuPlatzhalterKDNr", "KUNDENNUMMER"},
                                    {"mnuPlatzhalterAuftragNr", "VORGANGNR"}, {"mnuPlatzhalterAngebotNr", "ANGEBOTNR"}})
      objMenuHandler->AddMenu(mnuPlatzhalter->findChild<QAction*>(QString::fromUtf8(name)), QString::fromUtf8(key));
    objMenuHandler->let_CurStatus(vb::CInt(rs->Fields(vb::Variant(QStringLiteral("FormStatus")))->Value()));
    m_zeileGeladen = true;
  }
  // The general dunning texts panel is handed the record set even when it is empty.
  m_ctrMahnAllgTexte->LoadData(*rs);
  rs->Close();
}

// Saves only what the panels hold of the current node: a route panel still holding another
// node's routes, or record panels that found no row for this node, would write stale values.
void frmDruckFormulare::WerteSpeichern() {
  // Saving without a loaded row would write whatever the panels still hold from another node.
  if (!m_zeileGeladen) return;
  if (IstMahnstufe()) {
    auto rs = FormularZeile(true, m_knotenDatenbank);
    // A missing dunning row is created with all three key fields, so the next FormularZeile finds
    // it.
    if (rs->Eof()) {
      rs->AddNew();
      setzen(*rs, QStringLiteral("FormNummer"), intFormNummer);
      setzen(*rs, QStringLiteral("FormStatus"), intFormStatus);
      setzen(*rs, QStringLiteral("Mahnstufe"), intMahnstufe);
    }
    m_ctrMahnVorSchluss->SaveData(*rs);
    rs->Update();
    rs->Close();
    return;
  }
  auto rs = FormularZeile(false, m_knotenDatenbank);
  // A missing form row is added with its two key fields before the panels write into it.
  if (rs->Eof()) {
    rs->AddNew();
    setzen(*rs, QStringLiteral("FormNummer"), intFormNummer);
    setzen(*rs, QStringLiteral("FormStatus"), intFormStatus);
  }
  m_ctrFormatdatei->SaveData(*rs);
  ctrTexte1->SaveData(*rs);
  // The general dunning texts are written only for form status 130, although they are loaded for
  // every non-dunning node.
  if (intFormStatus == 130) m_ctrMahnAllgTexte->SaveData(*rs);
  // The route panels save on their own with no record set, so they are not part of this row's
  // Update.
  if (strKnotenArt.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)) Druckerwahl->SaveData();
  if (strKnotenArt.startsWith(QLatin1Char('A'), Qt::CaseInsensitive)) m_ctrArchivierungsDrucker->SaveData();
  rs->Update();
  rs->Close();
  // After the update the template's current name is shown on every node of this template number.
  VorlagenNamenZeigen(intFormNummer, m_ctrFormatdatei->VorlagenName());
}

void frmDruckFormulare::VorlageAnlegen(std::int16_t BerichtArt) {
  std::int16_t nummer = 0;
  bool angelegt = false;
  // CreateFormular returns the new template's number through `nummer`; when it reports failure,
  // the tree and the selection stay as they are.
  MitVerbindungen(m_ConnectList, [&] { angelegt = CreateFormular(intFormStatus, nummer, BerichtArt); });
  if (!angelegt) return;
  // The tree is rebuilt first so the new template's node exists when SetNode looks it up.
  BaumLaden();
  SetNode(intFormStatus, nummer);
}

void frmDruckFormulare::VorlageLoeschen() {
  // The default button is No, so pressing Enter does not delete.
  if (ui::MsgBox(QStringLiteral("Möchten Sie die aktuelle Vorlage wirklich löschen?"),
                 ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::programTitle()) != ui::vbYes)
    return;
  // The status is kept in a local so the form type node can be selected again after the state is
  // cleared.
  const std::int16_t status = intFormStatus;
  bool geloescht = false;
  MitVerbindungen(m_ConnectList, [&] { geloescht = DeleteFormular(status, intFormNummer); });
  if (!geloescht) return;
  // The template is gone: nothing of it may be saved when its node is left.
  intFormNummer = 0;
  strKnotenArt.clear();
  m_zeileGeladen = false;
  BaumLaden();
  // Number 0 selects the form type node, expanded.
  SetNode(status, 0);
}

void frmDruckFormulare::Kopieren() {
  // Only the source's key is remembered; its values are read when Einfuegen runs.
  intQuellFormNummer = intFormNummer;
  intQuellFormStatus = intFormStatus;
  cmdEinfuegen->setEnabled(true);
}

void frmDruckFormulare::Einfuegen() {
  MitVerbindungen(m_ConnectList, [&] {
    // The data chosen by intKopierFlags is copied from the remembered source into the current
    // template.
    CopyFormularDaten(intQuellFormStatus, intQuellFormNummer, intKopierFlags, intFormStatus, intFormNummer);
  });
  // Reloading puts the copied values into the panels, so the next save does not overwrite them
  // with the values shown before.
  WerteLaden();
}

}  // namespace configuration
