/*
 * Edits one print template's settings: its name, format file, copy count, list or label type, PDF
 * archive path and Word cover sheet. LoadData fills the boxes from the template's recordset and
 * reads the name from the separate Auftrag_Formular_Vorlagen table on the same connection;
 * SaveData writes them back, and writes the name only when it changed. The search buttons open
 * file or folder dialogs and store the chosen paths with the data directory as "$Daten$". The
 * designer button makes sure the format file exists, copying the form's default template if
 * needed, then opens the designer chosen by the form status.
 */
#include "configuration/ctrFormatdatei.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

#include "automation/Application.h"
#include "automation/clsDruckAllgemein.h"
#include "automation/clsMahnungDrucken.h"
#include "configuration/FormularFenster.h"
#include "configuration/modPanelWerte.h"
#include "foundation/clsConnectionHandler.h"
#include "foundation/modDebugOutput.h"
#include "foundation/modDouble.h"
#include "foundation/modFiles.h"
#include "foundation/modSkrivant.h"
#include "foundation/modUtils.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/PathResolver.h"

namespace configuration {

namespace {

// The box is parented to the panel, so Qt deletes it with the panel; the object name lets it be
// found by name.
QLineEdit* textfeld(QWidget* panel, const char* name) {
  auto* feld = new QLineEdit(panel);
  feld->setObjectName(QString::fromLatin1(name));
  return feld;
}

// A path the dialogs chose, as the system stores paths: the data directory as "$Daten$", then
// backslashes throughout.
QString gespeicherterPfad(const QString& gewaehlt) {
  // CollapseDatenPfad is tried first; only when it left the path unchanged is the resolved data
  // directory replaced by hand, case-insensitively, keeping whatever follows its length. With data
  // directory "D:\Daten", "d:\daten\FORMULAR\a.lst" becomes "$Daten$\FORMULAR\a.lst". The
  // emptiness check matters because an empty directory would match every path.
  QString pfad = CollapseDatenPfad(gewaehlt);
  const QString daten = vb::resolvePath(GetDatenverzeichnis());
  if (pfad == gewaehlt && !daten.isEmpty() && gewaehlt.startsWith(daten, Qt::CaseInsensitive))
    pfad = QStringLiteral("$Daten$") + gewaehlt.mid(daten.size());
  return vb::toStoredPath(pfad);
}

// A file name the name of a template can give: what a file name cannot hold becomes "_".
QString dateiname(const QString& name) {
  // The pattern is compiled once. It covers backslash, slash, colon, * ? " < > |, and control
  // characters 0 to 31, so "Rechnung 1/2" becomes "Rechnung 1_2". Trimming comes after the
  // replacement, so a name of only spaces gives an empty string, which the caller replaces.
  static const QRegularExpression kVerboten(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
  return QString(name).replace(kVerboten, QStringLiteral("_")).trimmed();
}

QPushButton* suchknopf(QWidget* panel, const char* name) {
  auto* knopf = new QPushButton(QStringLiteral("..."), panel);
  knopf->setObjectName(QString::fromLatin1(name));
  knopf->setFixedWidth(32);
  return knopf;
}

}  // namespace

// The boxes are created in the initializer list with their object names. The rest of the
// constructor builds the type group and the grid, and wires the buttons and the name box.
ctrFormatdatei::ctrFormatdatei(FormularFenster& fenster, QWidget* parent)
    : QWidget(parent),
      m_fenster(fenster),
      m_strVorlagenName(textfeld(this, "strVorlagenName")),
      m_strFormatDatei(textfeld(this, "strFormatDatei")),
      m_AnzahlKopien(textfeld(this, "AnzahlKopien")),
      m_optListe(new QRadioButton(QStringLiteral("Rechnung / Liste"), this)),
      m_optEtikett(new QRadioButton(QStringLiteral("Etikett"), this)),
      m_strPDFDateiname(textfeld(this, "strPDFDateiname")),
      m_strDeckblattDatei(textfeld(this, "strDeckblattDatei")),
      m_cmdLLEdit(new QToolButton(this)) {
  m_optListe->setObjectName(QStringLiteral("intBerichtArt0"));
  m_optEtikett->setObjectName(QStringLiteral("intBerichtArt1"));
  // A new panel counts as a list until LoadData reads BerichtArt.
  m_optListe->setChecked(true);
  // The group makes the two type buttons exclusive, with ids 0 for list and 1 for label.
  auto* art = new QButtonGroup(this);
  art->addButton(m_optListe, 0);
  art->addButton(m_optEtikett, 1);
  auto* formularart = new QGroupBox(QStringLiteral("Formularart"), this);
  auto* artZeile = new QHBoxLayout(formularart);
  artZeile->addWidget(m_optListe);
  artZeile->addWidget(m_optEtikett);

  m_cmdLLEdit->setObjectName(QStringLiteral("cmdLLEdit"));
  m_cmdLLEdit->setToolTip(QStringLiteral("Berichtsdesigner starten"));
  m_cmdLLEdit->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  m_cmdLLEdit->setIconSize(QSize(32, 32));

  auto* cmdSearchFile = suchknopf(this, "cmdSearchFile");
  auto* cmdSelectDir = suchknopf(this, "cmdSelectDir");
  auto* cmdSearchDeckblatt = suchknopf(this, "cmdSearchDeckblatt");
  m_AnzahlKopien->setMaximumWidth(60);

  auto* raster = new QGridLayout(this);
  raster->addWidget(new QLabel(QStringLiteral("Name der Vorlage"), this), 0, 0);
  raster->addWidget(m_strVorlagenName, 0, 1);
  raster->addWidget(new QLabel(QStringLiteral("Formatdatei"), this), 1, 0);
  raster->addWidget(m_strFormatDatei, 1, 1);
  raster->addWidget(cmdSearchFile, 1, 2);
  // The designer button spans the format file row and the copies row.
  raster->addWidget(m_cmdLLEdit, 1, 3, 2, 1);
  raster->addWidget(new QLabel(QStringLiteral("Exemplare"), this), 2, 0);
  raster->addWidget(m_AnzahlKopien, 2, 1, Qt::AlignLeft);
  raster->addWidget(formularart, 3, 0, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("PDF Archivdatei"), this), 4, 0);
  raster->addWidget(m_strPDFDateiname, 4, 1);
  raster->addWidget(cmdSelectDir, 4, 2);
  raster->addWidget(new QLabel(QStringLiteral("Word Deckblatt"), this), 5, 0);
  raster->addWidget(m_strDeckblattDatei, 5, 1);
  raster->addWidget(cmdSearchDeckblatt, 5, 2);
  // The stretch below the last row keeps the fields at the top when the panel is taller.
  raster->setRowStretch(6, 1);

  // Each click runs its handler inside Aktion instead of calling it directly.
  connect(cmdSearchFile, &QPushButton::clicked, this, [this] { Aktion([this] { cmdSearchFile_Click(); }); });
  connect(cmdSelectDir, &QPushButton::clicked, this, [this] { Aktion([this] { cmdSelectDir_Click(); }); });
  connect(cmdSearchDeckblatt, &QPushButton::clicked, this,
          [this] { Aktion([this] { cmdSearchDeckblatt_Click(); }); });
  connect(m_cmdLLEdit, &QToolButton::clicked, this, [this] { Aktion([this] { cmdLLEdit_Click(); }); });
  // textChanged also fires for the setText in LoadData. Because LoadData sets m_intFormNummer
  // first, that signal already carries the loaded template's number.
  connect(m_strVorlagenName, &QLineEdit::textChanged, this,
          [this](const QString& name) { emit VorlagenNameBearbeitet(m_intFormNummer, name); });
  // The PDF box's events go to eventFilter below.
  m_strPDFDateiname->installEventFilter(this);
}

void ctrFormatdatei::LoadData(data::Recordset& rs) {
  // The keys are read first: VorlagenNamen filters on m_intFormNummer, and the name box's signal
  // carries it.
  m_intFormNummer = vb::CInt(rs.Fields(vb::Variant("FormNummer"))->Value());
  m_intFormStatus = vb::CInt(rs.Fields(vb::Variant("FormStatus"))->Value());
  m_strFormatDatei->setText(SpaltenText(rs, QStringLiteral("Formatdatei")));
  m_strPDFDateiname->setText(SpaltenText(rs, QStringLiteral("PDFArchivDatei")));
  m_strDeckblattDatei->setText(SpaltenText(rs, QStringLiteral("DeckblattDatei")));
  auto name = VorlagenNamen(rs);
  // Without a name row the name is empty. m_name keeps the loaded text so that SaveData can tell
  // whether it changed.
  m_name = name->Eof() ? QString() : SpaltenText(*name, QStringLiteral("FormularText"));
  name->Close();
  m_strVorlagenName->setText(m_name);
  m_strVorlagenName->setToolTip(QStringLiteral("Name der Vorlage im Baum; er gehört zur Vorlagennummer %1 und gilt "
                                               "für die Vorlage %1 jedes Formulars")
                                    .arg(m_intFormNummer));
  // A null count becomes 0 and then at least 1, so null or 0 shows "1" and 3 shows "3".
  const vb::Variant kopien = MaxWert(NZ(rs.Fields(vb::Variant("AnzahlKopien"))->Value(), vb::Variant(0)), vb::Variant(1));
  m_AnzahlKopien->setText(vb::CStr(kopien));
  const vb::Variant art = rs.Fields(vb::Variant("BerichtArt"))->Value();
  (art.isNull() || vb::CDbl(art) == 2 ? m_optListe : m_optEtikett)->setChecked(true);
}

std::shared_ptr<data::Recordset> ctrFormatdatei::VorlagenNamen(const data::Recordset& vorlage) const {
  auto rs = std::make_shared<data::Recordset>();
  // The name table is opened on the template recordset's own connection, dynamic and optimistic so
  // that SaveData can add or update a row. The caller closes it.
  rs->Open(QStringLiteral("SELECT * FROM Auftrag_Formular_Vorlagen WHERE FormularNr=?"),
           vb::Variant(vorlage.ActiveConnection()), data::adOpenDynamic, data::adLockOptimistic,
           data::adCmdUnspecified, {m_intFormNummer});
  return rs;
}

void ctrFormatdatei::SaveData(data::Recordset& rs) {
  // The template's name has a table of its own, written only when it was changed.
  if (m_intFormNummer > 0 && m_strVorlagenName->text() != m_name) {
    // Without a row for this number one is added. m_name follows only when TextSpeichern accepted
    // the text, so a refused name is compared and tried again on the next save.
    auto name = VorlagenNamen(rs);
    if (name->Eof()) {
      name->AddNew();
      name->Fields(vb::Variant("FormularNr"))->let_Value(vb::Variant(m_intFormNummer));
    }
    if (TextSpeichern(*name, QStringLiteral("FormularText"), m_strVorlagenName->text(),
                      QStringLiteral("Name der Vorlage"))) {
      name->Update();
      m_name = m_strVorlagenName->text();
    }
    name->Close();
  }

  // Paths are stored with the data directory collapsed, as the dialogs already do for chosen
  // paths.
  TextSpeichern(rs, QStringLiteral("Formatdatei"), CollapseDatenPfad(m_strFormatDatei->text()),
                QStringLiteral("Formatdatei"));
  TextSpeichern(rs, QStringLiteral("PDFArchivDatei"), CollapseDatenPfad(m_strPDFDateiname->text()),
                QStringLiteral("PDF Archivdatei"));
  TextSpeichern(rs, QStringLiteral("DeckblattDatei"), CollapseDatenPfad(m_strDeckblattDatei->text()),
                QStringLiteral("Word Deckblatt"));

  // A copy count read as a number from whatever was typed would store 0 for a word; the stored
  // count stays and the user is told.
  static const QRegularExpression kGanzeZahl(QStringLiteral("^\\d{1,5}$"));
  const QString kopien = m_AnzahlKopien->text().trimmed();
  // At most five digits pass the pattern, so "99999" matches but fails the range check. "0", "-1"
  // and "drei" all give 0 and are refused, and the field keeps its stored value.
  const int anzahl = kGanzeZahl.match(kopien).hasMatch() ? kopien.toInt() : 0;
  if (anzahl >= 1 && anzahl <= 32767) {
    rs.Fields(vb::Variant("AnzahlKopien"))->let_Value(vb::Variant(std::int16_t(anzahl)));
  } else {
    ui::MsgBox(QStringLiteral("Die Anzahl der Exemplare \"%1\" ist keine ganze Zahl von 1 bis 32767. "
                              "Die bisher gespeicherte Anzahl bleibt erhalten.")
                   .arg(m_AnzahlKopien->text()),
               ui::vbExclamation);
  }
  rs.Fields(vb::Variant("BerichtArt"))->let_Value(vb::Variant(std::int16_t(istListe() ? 2 : 1)));
}

bool ctrFormatdatei::istListe() const { return m_optListe->isChecked(); }

void ctrFormatdatei::cmdSearchFile_Click() {
  // The dialog starts in the data directory's FORMULAR folder when no file is set, otherwise in
  // the current file's folder after "$Daten$" is expanded.
  const QString startordner = m_strFormatDatei->text().isEmpty()
                                  ? GetDatenverzeichnis() + QStringLiteral("\\FORMULAR")
                                  : vb::folderPart(ExpandDatenPfad(m_strFormatDatei->text()));
  // The filter follows the chosen type: *.LST for a list, *.LBL for a label.
  const QString muster = istListe() ? QStringLiteral("*.LST") : QStringLiteral("*.LBL");
  const QString datei =
      DateiDialog(QStringLiteral("Vorlagendatei"), muster, muster, false, 0, vb::resolvePath(startordner));
  if (!datei.isEmpty()) m_strFormatDatei->setText(gespeicherterPfad(datei));
}

void ctrFormatdatei::cmdSearchDeckblatt_Click() {
  const QString datei = DateiDialog(QStringLiteral("Word Deckblatt"), QStringLiteral("*.DOC"), QStringLiteral("*.DOC"),
                                    false, 0, vb::resolvePath(QStringLiteral("C:\\")));
  if (!datei.isEmpty()) m_strDeckblattDatei->setText(gespeicherterPfad(datei));
}

void ctrFormatdatei::cmdSelectDir_Click() {
  // The chosen folder itself is stored as the PDF archive path.
  const QString ordner = OrdnerDialog(-1, QStringLiteral("Wählen Sie ein Verzeichnis"));
  if (!ordner.isEmpty()) m_strPDFDateiname->setText(gespeicherterPfad(ordner));
}

QString ctrFormatdatei::Standardvorlage() const {
  QString name;
  // Status 130 uses the reminder template only for a list; a 130 label falls to the last branch
  // and gets Etiketten.lbl. A status of 1000 gives Formularliste.lst or Formularetiketten.lbl.
  if (m_intFormStatus == 130 && istListe())
    name = QStringLiteral("Mahnung.lst");
  else if (m_intFormStatus > 999)
    name = istListe() ? QStringLiteral("Formularliste.lst") : QStringLiteral("Formularetiketten.lbl");
  else
    name = istListe() ? QStringLiteral("Rechnung.lst") : QStringLiteral("Etiketten.lbl");
  return ExpandDatenPfad(QStringLiteral("$Daten$FORMULAR\\") + name);
}

// Returns true when the format file exists, either already or after this call creates it. Returns
// false when the user cancels or creation fails.
bool ctrFormatdatei::VorlagendateiBereitstellen() {
  const QString muster = istListe() ? QStringLiteral("*.LST") : QStringLiteral("*.LBL");
  bool benannt = false;
  if (m_strFormatDatei->text().trimmed().isEmpty()) {
    // The file is offered under the template's name.
    QString vorschlag = dateiname(m_strVorlagenName->text());
    if (vorschlag.isEmpty()) vorschlag = QStringLiteral("Vorlage %1").arg(m_intFormNummer);
    QString datei = DateiDialog(QStringLiteral("Neue Vorlagendatei"), muster, vorschlag + muster.mid(1).toLower(), true,
                                0, vb::resolvePath(GetDatenverzeichnis() + QStringLiteral("\\FORMULAR")));
    if (datei.isEmpty()) return false;
    // A name typed without a suffix gets ".lst" or ".lbl" from the filter.
    if (QFileInfo(datei).suffix().isEmpty()) datei += muster.mid(1).toLower();
    m_strFormatDatei->setText(gespeicherterPfad(datei));
    // A file the user has just named in the dialog is created without the question below.
    benannt = true;
  }
  const QString datei = ExpandDatenPfad(m_strFormatDatei->text());
  if (DateiExistiert(datei)) return true;

  // A template file that is not there yet starts as a copy of the form's default template, or,
  // without one, as an empty template the designer makes.
  const QString vorlage = Standardvorlage();
  const bool kopie = DateiExistiert(vorlage);
  if (!benannt) {
    const QString wie = kopie ? QStringLiteral("als Kopie der Standardvorlage '%1'").arg(vb::fileNamePart(vorlage))
                              : QStringLiteral("als leere Vorlage");
    if (ui::MsgBox(QStringLiteral("Die Formatdatei '%1' gibt es noch nicht.\n\nSoll sie %2 angelegt und im Designer "
                                  "geöffnet werden?")
                       .arg(datei, wie),
                   ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
      return false;
  }
  const QString ziel = vb::resolvePath(datei);
  // The folder is created first. Without a default template no file is written here, and the
  // designer starts from an empty one.
  if (!QDir().mkpath(QFileInfo(ziel).absolutePath()) ||
      (kopie && !QFile::copy(vb::resolvePath(vorlage), ziel))) {
    ui::MsgBox(QStringLiteral("Die Formatdatei '%1' konnte nicht angelegt werden.").arg(datei), ui::vbCritical);
    return false;
  }
  // Installed templates may be read-only; the copy is the user's to edit.
  if (kopie) QFile(ziel).setPermissions(QFile(ziel).permissions() | QFile::WriteOwner);
  return true;
}

// Runs only after VorlagendateiBereitstellen has confirmed or created the file.
void ctrFormatdatei::cmdLLEdit_Click() {
  if (!VorlagendateiBereitstellen()) return;
  // The designer runs as the print window's modal window; the template manager steps aside.
  QWidget* verwaltung = window();
  const bool sichtbar = verwaltung->isVisible();
  if (sichtbar) verwaltung->hide();
  // The guard shows the manager again on every way out of this method, an exception included, and
  // only if it was visible before.
  const auto zurueck = qScopeGuard([&] {
    if (sichtbar) verwaltung->show();
  });

  const QString datei = ExpandDatenPfad(m_strFormatDatei->text());
  // The type uses the same coding as BerichtArt: 2 for list, 1 for label. The reminder designer is
  // not given it.
  const std::int16_t art = istListe() ? 2 : 1;
  if (m_intFormStatus == 130) {
    const auto mahnung = std::make_shared<clsMahnungDrucken>();
    mahnung->OpenDesign(datei);
  } else if (m_intFormStatus > 999) {
    // The form type's fields are read from the template manager's database.
    MitVerbindungen(m_fenster.ConnectList(), [&] {
      const auto allgemein = std::make_shared<clsDruckAllgemein>();
      allgemein->set_ConnectList(vb::Variant(m_fenster.ConnectList()));
      allgemein->OpenDesign(m_intFormStatus, datei, vb::Variant(art));
    });
  } else {
    const auto app = std::make_shared<Application>();
    // The general designer gets no connection handler. Only the branch for form statuses above 999
    // passes the window's ConnectList.
    app->set_ConnectList(vb::Variant::nothing());
    DebugOutput(QStringLiteral("cmdLLEdit.StartEdit"));
    app->OpenDesign(datei, vb::Variant(art));
    DebugOutput(QStringLiteral("Ende cmdLLEdit.StartEdit"));
  }
}

bool ctrFormatdatei::eventFilter(QObject* watched, QEvent* event) {
  // The base class returns false, so every event still reaches the PDF box after
  // PlatzhalterEreignis has seen it.
  if (watched == m_strPDFDateiname) PlatzhalterEreignis(m_fenster, *this, *m_strPDFDateiname, *event, false);
  return QWidget::eventFilter(watched, event);
}

}  // namespace configuration
