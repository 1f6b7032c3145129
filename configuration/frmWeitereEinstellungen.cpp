/*
 * Builds the dialog for the copy marking and fold mark settings, with two checkboxes and two
 * read-only directory fields under them. WeitereEinstellungenZeigen creates the dialog on the
 * template manager's handler, runs Laden through Aktion, and shows the dialog modally only when
 * loading succeeded. Both settings are read from and written to connection group 6. Confirming
 * writes the two settings in one transaction and accepts the dialog only when the writes
 * committed; the cancel button rejects it without writing.
 */
#include "configuration/frmWeitereEinstellungen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "configuration/modPanelWerte.h"
#include "foundation/clsConnectionHandler.h"
#include "foundation/modSkrivant.h"
#include "foundation/modUtils.h"
#include "platform/data/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "platform/vb/VbError.h"

namespace configuration {

namespace {

// The setting keys are shared by Laden and cmdStart_Click, so reads and writes always use the same
// name.
const QString kDuplikatsvermerk = QStringLiteral("Duplikatsvermerk");
const QString kFalzstriche = QStringLiteral("Falzstriche");

// The button gets an object name so it can be found by name, and a standard style icon drawn at
// 24×24 pixels.
QToolButton* bildknopf(QWidget* dialog, const char* name, QStyle::StandardPixmap bild, const QString& tipp) {
  auto* knopf = new QToolButton(dialog);
  knopf->setObjectName(QString::fromLatin1(name));
  knopf->setIcon(dialog->style()->standardIcon(bild));
  knopf->setIconSize(QSize(24, 24));
  knopf->setToolTip(tipp);
  return knopf;
}

}  // namespace

// Every widget is created with the dialog as parent, so Qt deletes it together with the dialog.
frmWeitereEinstellungen::frmWeitereEinstellungen(std::shared_ptr<clsConnectionHandler> ConnectList, QWidget* parent)
    : QDialog(parent),
      m_ConnectList(std::move(ConnectList)),
      m_blnDuplikatsVermerk(new QCheckBox(QStringLiteral("Kennzeichnung von Kopien"), this)),
      m_blnFalzstriche(new QCheckBox(QStringLiteral("Falzstriche"), this)),
      m_strDatenverzeichnis(new QLineEdit(this)),
      m_strLokalesVerzeichnis(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("weitere Druckeinstellungen"));
  m_blnDuplikatsVermerk->setObjectName(QStringLiteral("blnDuplikatsVermerk"));
  m_blnFalzstriche->setObjectName(QStringLiteral("blnFalzstriche"));
  m_strDatenverzeichnis->setObjectName(QStringLiteral("strDatenverzeichnis"));
  m_strLokalesVerzeichnis->setObjectName(QStringLiteral("strLokalesVerzeichnis"));
  // The directories are shown for information only; nothing in the dialog writes them.
  m_strDatenverzeichnis->setReadOnly(true);
  m_strLokalesVerzeichnis->setReadOnly(true);
  m_strDatenverzeichnis->setMinimumWidth(320);

  auto* cmdStart = bildknopf(this, "cmdStart", QStyle::SP_DialogApplyButton, QStringLiteral("Bestätigt Ihre Auswahl"));
  auto* cmdZurueck = bildknopf(this, "cmdZurueck", QStyle::SP_DialogCancelButton,
                               QStringLiteral("Schließen und Auswahl abbrechen"));

  // The checkboxes span both columns of rows 0 and 1, labels and directory fields share rows 2 and
  // 3, and the buttons sit at the right of row 4.
  auto* raster = new QGridLayout(this);
  raster->addWidget(m_blnDuplikatsVermerk, 0, 0, 1, 2);
  raster->addWidget(m_blnFalzstriche, 1, 0, 1, 2);
  auto* label1 = new QLabel(QStringLiteral("Datenverzeichnis"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  raster->addWidget(label1, 2, 0);
  raster->addWidget(m_strDatenverzeichnis, 2, 1);
  auto* label2 = new QLabel(QStringLiteral("lokales Verzeichnis"), this);
  label2->setObjectName(QStringLiteral("Label2"));
  raster->addWidget(label2, 3, 0);
  raster->addWidget(m_strLokalesVerzeichnis, 3, 1);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  knoepfe->addWidget(cmdStart);
  knoepfe->addWidget(cmdZurueck);
  raster->addLayout(knoepfe, 4, 0, 1, 2);

  connect(cmdStart, &QToolButton::clicked, this, [this] { cmdStart_Click(); });
  connect(cmdZurueck, &QToolButton::clicked, this, [this] { cmdZurueck_Click(); });
}

std::shared_ptr<data::Connection> frmWeitereEinstellungen::vorgabenVerbindung() const {
  // Without a handler this raises error 91 instead of dereferencing null.
  if (!m_ConnectList) vb::raise(vb::ErrObjectNotSet);
  return m_ConnectList->SQLGruppe_Connection(6);
}

void frmWeitereEinstellungen::Laden() {
  const auto verbindung = vorgabenVerbindung();
  // A stored "-1" or any other non-zero number checks the box; "0" or the default "0" leaves it
  // unchecked.
  m_blnDuplikatsVermerk->setChecked(vb::Val(GetVorgabe(kDuplikatsvermerk, QStringLiteral("0"), verbindung)) != 0);
  m_blnFalzstriche->setChecked(vb::Val(GetVorgabe(kFalzstriche, QStringLiteral("0"), verbindung)) != 0);
  m_strDatenverzeichnis->setText(GetDatenverzeichnis());
  m_strLokalesVerzeichnis->setText(GetLokalerPfad());
}

void frmWeitereEinstellungen::cmdStart_Click() {
  // A checked box is stored as "-1" and an unchecked one as "0"; Laden reads both back through
  // Val.
  const auto wert = [](const QCheckBox* box) { return box->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"); };
  // Both settings or neither: one saved and one not would contradict the message.
  const bool geschrieben = Aktion(
      [&] {
        const auto verbindung = vorgabenVerbindung();
        verbindung->BeginTrans();
        try {
          SetVorgabe(kDuplikatsvermerk, wert(m_blnDuplikatsVermerk), verbindung);
          SetVorgabe(kFalzstriche, wert(m_blnFalzstriche), verbindung);
          verbindung->CommitTrans();
        } catch (...) {
          // A rollback that fails is ignored, so the caller sees the original write error.
          vb::ignoreErrors([&] { verbindung->RollbackTrans(); });
          throw;
        }
      },
      QStringLiteral("Die Druckeinstellungen konnten nicht gespeichert werden; keine der beiden wurde geändert."));
  // Aktion returns false when the writes failed; the dialog then stays open with the user's
  // choice.
  if (geschrieben) accept();
}

void frmWeitereEinstellungen::cmdZurueck_Click() { reject(); }

void WeitereEinstellungenZeigen(QWidget* parent, std::shared_ptr<clsConnectionHandler> ConnectList) {
  // The dialog lives on the stack for the modal run only.
  frmWeitereEinstellungen dialog(std::move(ConnectList), parent);
  if (Aktion([&dialog] { dialog.Laden(); }, QStringLiteral("Die Druckeinstellungen konnten nicht gelesen werden.")))
    ui::dialogs().execWindow(dialog, QStringLiteral("weitereEinstellungen"));
}

}  // namespace configuration
