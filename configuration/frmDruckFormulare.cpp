// The window, its menus, the tree and the selection of a node; the editing of templates and the
// load and save of the panels are in frmDruckFormulare_Bearbeiten.cpp.
#include "configuration/frmDruckFormulare.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "configuration/Knotenbilder.h"
#include "configuration/clsMenuHandler.h"
#include "configuration/ctrArchivierungsDrucker.h"
#include "configuration/ctrDruckerschacht.h"
#include "configuration/ctrFormatdatei.h"
#include "configuration/ctrMahnAllgTexte.h"
#include "configuration/ctrMahnVorSchluss.h"
#include "configuration/ctrTexte.h"
#include "configuration/frmWeitereEinstellungen.h"
#include "configuration/modPanelWerte.h"
#include "engine/modSQL.h"
#include "engine/modSystem.h"
#include "foundation/clsConnectionHandler.h"
#include "foundation/frmAbout.h"
#include "foundation/modDebugOutput.h"
#include "foundation/modSkrivant.h"
#include "foundation/modUtils.h"
#include "platform/data/Field.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "platform/vb/VbError.h"

namespace configuration {

namespace {

// Role under which each item keeps its node key, in the case it was given in. The lookup map
// m_knoten holds the same key lowercased.
constexpr int kSchluessel = Qt::UserRole;
// Role under which each item keeps the name of its image, the one passed to Knotenbild.
constexpr int kBild = Qt::UserRole + 1;
// The tree's own error for a key it does not hold.
constexpr long kElementNichtGefunden = 35601;

// A function-local static, so every window of this class shares one callback. setProzessende fills
// it. closeEvent calls it when it is set and otherwise quits the application.
std::function<void()>& prozessende() {
  static std::function<void()> beenden;
  return beenden;
}

// Zero-padded fields of the node keys: vierstellig(130) gives "0130" and dreistellig(2) gives
// "002". Together they build keys such as "F0130V002F".
QString vierstellig(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
QString dreistellig(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// Compares only the first character and ignores case, so "k…" counts as a folder too. An empty
// text gives false.
bool beginntMit(const QString& text, QChar c) { return text.startsWith(c, Qt::CaseInsensitive); }

// Reads one column of the record set's current row by its name.
vb::Variant feld(const data::Recordset& rs, const QString& name) { return rs.Fields(vb::Variant(name))->Value(); }

// The placeholder items: object name, caption, registered key (empty: none).
struct Platzhalter {
  // Object name of the menu action; scripts and tests find the action by it.
  const char* name;
  const char* caption;
  const char* key;
};
// Each entry becomes one action of the placeholder menu, in this order, when
// PlatzhalterMenueAnlegen runs.
constexpr Platzhalter kPlatzhalter[] = {
    {"mnuPlatzhalterKDNr", "Kundennummer", "KUNDENNUMMER"},
    {"mnuPlatzhalterAuftragNr", "AuftragNr", "VORGANGNR"},
    {"mnuPlatzhalterAngebotNr", "AngebotNr", "ANGEBOTNR"},
    {"mnuPlatzhalterProjektNr", "ProjektNr", ""},
    {"mnuPlatzhalterLieferscheinNr", "LieferscheinNr", ""},
    {"mnuPlatzhalterGutschriftNr", "GutschriftNr", ""},
    {"mnuPlatzhalterRechnungNr", "RechnungNr", ""},
    {"mnuPlatzhalterArbeitsauftragNr", "ArbeitsauftragNr", ""},
    {"mnuPlatzhalterWartungsAuftragNr", "WartungsauftragNr", ""},
    {"mnuPlatzhalterYYYYMMDD", "Druckdatum lang (jjjjmmtt)", "YYYYMMDD"},
    {"mnuPlatzhalterYYMMDD", "Druckdatum kurz (jjmmtt)", "YYMMDD"},
    {"mnuPlatzhalterYYYY", "Druckdatum Jahr (jjjj)", "YYYY"},
    {"mnuPlatzhalterMahnstufe", "höchste Mahnstufe", ""},
};

}  // namespace

// Builds the tree on the left and the heading, hint and panel area on the right. The tree is not
// filled here; BaumLaden fills it.
frmDruckFormulare::frmDruckFormulare(QWidget* parent) : QMainWindow(parent) {
  objMenuHandler = std::make_shared<clsMenuHandler>();
  DebugOutput(QStringLiteral("->frmDruckFormulare.Load"));
  setObjectName(QStringLiteral("frmDruckFormulare"));
  setWindowTitle(QStringLiteral("Druckformulare erstellen"));
  // The destructor runs after every close that is accepted, so the connection handler and the
  // finished flag are released there.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* zentrale = new QWidget(this);
  auto* layout = new QHBoxLayout(zentrale);
  auto* links = new QVBoxLayout;
  auto* frage = new QLabel(QStringLiteral("Welches Formular möchten Sie gestalten?"), zentrale);
  m_tree = new QTreeWidget(zentrale);
  m_tree->setObjectName(QStringLiteral("AuswahlTree"));
  m_tree->setHeaderHidden(true);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  m_tree->setMinimumWidth(260);
  cmdExit = new QPushButton(QStringLiteral("Beenden"), zentrale);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  links->addWidget(frage);
  links->addWidget(m_tree, 1);
  links->addWidget(cmdExit, 0, Qt::AlignLeft);
  auto* rechts = new QVBoxLayout;
  strInfo = new QLabel(zentrale);
  strInfo->setObjectName(QStringLiteral("strInfo"));
  QFont fett = strInfo->font();
  fett.setBold(true);
  strInfo->setFont(fett);
  rechts->addWidget(strInfo);
  strHinweis = new QLabel(zentrale);
  strHinweis->setObjectName(QStringLiteral("strHinweis"));
  strHinweis->setWordWrap(true);
  rechts->addWidget(strHinweis);
  layout->addLayout(links, 0);
  layout->addLayout(rechts, 1);
  setCentralWidget(zentrale);

  // The menus come first because they create the actions that MenuesFuerKnoten enables. The panels
  // must exist before the loop below adds them and before the connect to m_ctrFormatdatei.
  MenuesAnlegen();
  PanelsAnlegen();
  // The panels scroll when the window is too small for one: changing panels never resizes it.
  auto* flaeche = new QScrollArea(zentrale);
  flaeche->setObjectName(QStringLiteral("Panelflaeche"));
  flaeche->setFrameShape(QFrame::NoFrame);
  flaeche->setWidgetResizable(true);
  auto* panels = new QWidget(flaeche);
  auto* panelLayout = new QVBoxLayout(panels);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  // All six panels start hidden. KnotenGewaehlt shows the one that fits the kind of node, and
  // SichtbaresPanel finds it again in this same order.
  for (QWidget* panel : {static_cast<QWidget*>(m_ctrFormatdatei), static_cast<QWidget*>(ctrTexte1),
                         static_cast<QWidget*>(m_ctrMahnAllgTexte), static_cast<QWidget*>(m_ctrMahnVorSchluss),
                         static_cast<QWidget*>(Druckerwahl), static_cast<QWidget*>(m_ctrArchivierungsDrucker)}) {
    panelLayout->addWidget(panel);
    panel->hide();
  }
  // The stretch keeps a short panel at the top of the area.
  panelLayout->addStretch(1);
  flaeche->setWidget(panels);
  rechts->addWidget(flaeche, 1);

  // A name typed for the template shows in the tree and the heading at once.
  connect(m_ctrFormatdatei, &ctrFormatdatei::VorlagenNameBearbeitet, this, &frmDruckFormulare::VorlagenNamenZeigen);
  // Selection goes through Ausfuehren. That way a switch of database is noticed first, and any
  // error ends in a message instead of escaping the signal. A null item, as when the tree is
  // cleared, is ignored.
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item) Ausfuehren([&] { KnotenGewaehlt(item); });
  });
  // The context menu is the same "Bearbeiten" menu, opened at the click point. The point is given
  // in viewport coordinates, hence the mapping to global coordinates.
  connect(m_tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& punkt) { cmdBearbeiten->popup(m_tree->viewport()->mapToGlobal(punkt)); });
  connect(cmdExit, &QPushButton::clicked, this, [this] {
    DebugOutput(QStringLiteral("->cmdExit_Click"));
    close();
    DebugOutput(QStringLiteral("cmdExit_Click->"));
  });
  resize(980, 640);
  DebugOutput(QStringLiteral("frmDruckFormulare.Load->"));
}

frmDruckFormulare::~frmDruckFormulare() {
  DebugOutput(QStringLiteral("->frmDruckFormulare.Terminate"));
  objMenuHandler.reset();
  // The engine-wide handler goes only when it is the window's: another host's stays its own.
  if (m_ConnectList && GetGlobalConnectList() == m_ConnectList) SetGlobalConnectList(nullptr);
  // Also set by closeEvent. Setting it here covers a window that is destroyed without being
  // closed.
  SetGestaltungBeendet(true);
  DebugOutput(QStringLiteral("frmDruckFormulare.Terminate->"));
}

// Replaces the shared callback for all windows. Pass an empty function to make closing quit the
// application again.
void frmDruckFormulare::setProzessende(std::function<void()> beenden) { prozessende() = std::move(beenden); }

void frmDruckFormulare::MenuesAnlegen() {
  QMenuBar* leiste = menuBar();
  QAction* exit = leiste->addAction(QStringLiteral("Beenden"));
  exit->setObjectName(QStringLiteral("Exit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);

  cmdBearbeiten = leiste->addMenu(QStringLiteral("&Bearbeiten"));
  cmdBearbeiten->setObjectName(QStringLiteral("cmdBearbeiten"));
  cmdNeueVorlage = cmdBearbeiten->addMenu(QStringLiteral("Vorlage anlegen"));
  cmdNeueVorlage->setObjectName(QStringLiteral("cmdNeueVorlage"));
  cmdNeueVorlage->menuAction()->setObjectName(QStringLiteral("cmdNeueVorlage"));
  // Offered only on a node of a form type: a folder has no form status to create a template of.
  cmdNeueVorlage->setEnabled(false);
  const QString arten[] = {QStringLiteral("Etikettenvorlage"), QStringLiteral("Liste/Rechnungsvorlage")};
  // Index 1 creates a label template and 2 a list/invoice template. The index is captured by value
  // because the lambda outlives the loop.
  for (std::int16_t index = 1; index <= 2; ++index) {
    QAction* a = cmdNeueVorlage->addAction(arten[index - 1]);
    a->setObjectName(QStringLiteral("cmdVorlageAnlegen_%1").arg(index));
    connect(a, &QAction::triggered, this, [this, index] { Ausfuehren([&] { VorlageAnlegen(index); }); });
  }
  cmdKopieren = cmdBearbeiten->addAction(QStringLiteral("&Kopieren"));
  cmdKopieren->setObjectName(QStringLiteral("cmdKopieren"));
  cmdKopieren->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(cmdKopieren, &QAction::triggered, this, [this] { Ausfuehren([&] { Kopieren(); }); });
  cmdEinfuegen = cmdBearbeiten->addAction(QStringLiteral("&Einfügen"));
  cmdEinfuegen->setObjectName(QStringLiteral("cmdEinfuegen"));
  cmdEinfuegen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  // Stays disabled until a copy source exists. MenuesFuerKnoten enables it only when
  // intQuellFormNummer is above zero.
  cmdEinfuegen->setEnabled(false);
  connect(cmdEinfuegen, &QAction::triggered, this, [this] { Ausfuehren([&] { Einfuegen(); }); });
  cmdBearbeiten->addSeparator();
  cmdVorlageLoeschen = cmdBearbeiten->addAction(QStringLiteral("Vorlage löschen"));
  cmdVorlageLoeschen->setObjectName(QStringLiteral("cmdVorlageLoeschen"));
  connect(cmdVorlageLoeschen, &QAction::triggered, this, [this] { Ausfuehren([&] { VorlageLoeschen(); }); });
  // Copy and delete wait for a node that MenuesFuerKnoten accepts, judged by the length of its
  // key.
  for (QAction* a : {cmdKopieren, cmdVorlageLoeschen}) a->setEnabled(false);

  PlatzhalterMenueAnlegen();

  QMenu* extras = leiste->addMenu(QStringLiteral("E&xtras"));
  extras->setObjectName(QStringLiteral("cmdExtras"));
  QAction* weitere = extras->addAction(QStringLiteral("weitere Druckeinstellungen"));
  weitere->setObjectName(QStringLiteral("cmdWeitereEinstellungen"));
  connect(weitere, &QAction::triggered, this,
          [this] { Ausfuehren([&] { WeitereEinstellungenZeigen(this, m_ConnectList); }); });
  QAction* alle = extras->addAction(QStringLiteral("alle Arbeitsplätze anzeigen"));
  alle->setObjectName(QStringLiteral("cmdAlleArbeitsplaetze"));
  alle->setVisible(false);

  QAction* info = leiste->addAction(QStringLiteral("Info"));
  info->setObjectName(QStringLiteral("Info"));
  connect(info, &QAction::triggered, this, [this] {
    // The about box is modal and lives only for this call.
    frmAbout box(this);
    ui::dialogs().execWindow(box, QStringLiteral("about"));
  });
}

// The menu is added to the menu bar but hidden; PlatzhalterMenueZeigen shows it. Its actions
// insert into the text field handed over by set_CurTextControl. Each lambda captures its own
// action so the menu handler can tell which placeholder was chosen.
void frmDruckFormulare::PlatzhalterMenueAnlegen() {
  mnuPlatzhalter = menuBar()->addMenu(QStringLiteral("Platzhalter einfügen (F4)"));
  mnuPlatzhalter->setObjectName(QStringLiteral("mnuPlatzhalter"));
  mnuPlatzhalter->menuAction()->setVisible(false);
  for (const Platzhalter& p : kPlatzhalter) {
    QAction* a = mnuPlatzhalter->addAction(QString::fromUtf8(p.caption));
    a->setObjectName(QString::fromUtf8(p.name));
    connect(a, &QAction::triggered, this, [this, a] { Ausfuehren([&] { objMenuHandler->PlatzhalterEinfuegen(a); }); });
  }
}

// The four text and file panels get the window itself to call back into. The two printer panels
// get only a parent and are given the connection through set_ConnectList.
void frmDruckFormulare::PanelsAnlegen() {
  m_ctrFormatdatei = new ctrFormatdatei(*this, this);
  m_ctrFormatdatei->setObjectName(QStringLiteral("ctrFormatdatei"));
  ctrTexte1 = new ctrTexte(*this, this);
  ctrTexte1->setObjectName(QStringLiteral("ctrTexte1"));
  m_ctrMahnAllgTexte = new ctrMahnAllgTexte(*this, this);
  m_ctrMahnAllgTexte->setObjectName(QStringLiteral("ctrMahnAllgTexte"));
  m_ctrMahnVorSchluss = new ctrMahnVorSchluss(*this, this);
  m_ctrMahnVorSchluss->setObjectName(QStringLiteral("ctrMahnVorSchluss"));
  Druckerwahl = new ctrDruckerschacht(this);
  Druckerwahl->setObjectName(QStringLiteral("Druckerwahl"));
  m_ctrArchivierungsDrucker = new ctrArchivierungsDrucker(this);
  m_ctrArchivierungsDrucker->setObjectName(QStringLiteral("ctrArchivierungsDrucker"));
}

// The old node is saved and everything of the old database is cleared before the new handler is
// stored. A first call with a handler also counts as a change, since the stored handler is still
// null then.
void frmDruckFormulare::set_ConnectList(std::shared_ptr<clsConnectionHandler> handler) {
  // The same handler object may have been pointed at another database (a client switch): what
  // counts is the database it reaches.
  if (handler != m_ConnectList || m_datenbank.andereAls(handler)) DatenbankVerlassen();
  m_ConnectList = std::move(handler);
  Druckerwahl->set_ConnectList(m_ConnectList);
  m_ctrArchivierungsDrucker->set_ConnectList(m_ConnectList);
}

// Works only on state that belongs to the old database. It does not read the new tree; Ausfuehren
// does that on the next action.
void frmDruckFormulare::DatenbankVerlassen() {
  // The host that opened the window works on another database now: the window goes with it even
  // when the open node cannot be saved, and says so.
  if (MussSpeichern()) {
    try {
      WerteSpeichern();
    } catch (...) {
      // Any exception is turned into a VB-style error so its description can be shown. The window
      // then goes on leaving the database.
      const vb::VbError e = vb::toVbError(std::current_exception());
      ui::MsgBox(QStringLiteral("Die Änderungen an „%1“ konnten nicht in der Datenbank '%2' gespeichert werden: %3")
                     .arg(strInfo->text(), m_knotenDatenbank.Name(), e.description()),
                 ui::vbExclamation, QStringLiteral("Änderungen nicht gespeichert"));
    }
  }
  // Nothing of the old database may be shown, saved or pasted from once the window shows another.
  intQuellFormStatus = 0;
  intQuellFormNummer = 0;
  intFormNummer = 0;
  intFormStatus = 0;
  intMahnstufe = 0;
  strKnotenArt.clear();
  strGlobalLokal.clear();
  m_zeileGeladen = false;
  m_knotenDatenbank = {};
  m_datenbank = {};
  // Clears the tree with signals blocked, so no node of the old database gets selected while it
  // goes.
  BaumLeeren();
  strInfo->clear();
  strHinweis->hide();
  if (QWidget* panel = SichtbaresPanel()) panel->hide();
  // An empty key has length 0 and does not start with "F", so copy, paste, delete and "Vorlage
  // anlegen" are all disabled and the copy flags drop to 0.
  MenuesFuerKnoten(QString(), {});
}

// The placeholder menu writes into this field, typically the PDF file name box of ctrFormatdatei.
void frmDruckFormulare::set_CurTextControl(QLineEdit* feld) { objMenuHandler->setTextFeld(feld); }

void frmDruckFormulare::PlatzhalterMenueZeigen(bool sichtbar) { mnuPlatzhalter->menuAction()->setVisible(sichtbar); }

void frmDruckFormulare::PlatzhalterMenueOeffnen(QWidget* panel, const QPoint& punkt) {
  mnuPlatzhalter->popup(panel->mapToGlobal(punkt));
}

// Keys are matched ignoring case, so "f0130" finds the node added as "F0130". An unknown key gives
// nullptr.
QTreeWidgetItem* frmDruckFormulare::Knoten(const QString& key) const { return m_knoten.value(key.toLower()); }

// Uses isHidden rather than isVisible so that the answer is also right while the window itself is
// not shown.
QWidget* frmDruckFormulare::SichtbaresPanel() const {
  for (QWidget* panel : {static_cast<QWidget*>(m_ctrFormatdatei), static_cast<QWidget*>(ctrTexte1),
                         static_cast<QWidget*>(m_ctrMahnAllgTexte), static_cast<QWidget*>(m_ctrMahnVorSchluss),
                         static_cast<QWidget*>(Druckerwahl), static_cast<QWidget*>(m_ctrArchivierungsDrucker)})
    if (!panel->isHidden()) return panel;
  return nullptr;
}

// A duplicate key, ignoring case, raises ErrDuplicateKey before any item is created, so the tree
// and m_knoten never disagree. A null parent makes a top-level node.
QTreeWidgetItem* frmDruckFormulare::KnotenHinzufuegen(QTreeWidgetItem* parent, const QString& key,
                                                      const QString& text, const QString& bild) {
  if (m_knoten.contains(key.toLower())) vb::raise(vb::ErrDuplicateKey);
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
  item->setText(0, text);
  item->setData(0, kSchluessel, key);
  item->setData(0, kBild, bild);
  item->setIcon(0, Knotenbild(bild));
  m_knoten.insert(key.toLower(), item);
  return item;
}

void frmDruckFormulare::BaumLeeren() {
  {
    // Blocked so that clearing fires no currentItemChanged and so does not reach KnotenGewaehlt
    // with a node about to be deleted.
    const QSignalBlocker still(m_tree);
    m_tree->clear();
  }
  // The items are deleted by clear(), so the map and the current-node pointer must not keep
  // pointing at them.
  m_knoten.clear();
  m_aktuellerKnoten = nullptr;
}

// Each form type row becomes node "F" plus four digits. A Bezeichnung with a dot is split into a
// folder and a child. For example, id 12 with "Rechnung.Storno" gives folder "KRechnung" and node
// "F0012" with the text "Storno". Only the first dot counts.
void frmDruckFormulare::BaumLaden() {
  DebugOutput(QStringLiteral("->BaumLaden"));
  BaumLeeren();
  QStringList ordner;
  // Reset first so that, if Formulardatenbank throws, VorlagenLesen's message does not name the
  // previous database.
  m_datenbank = {};
  m_datenbank = Formulardatenbank(m_ConnectList);
  const auto verbindung = vb::Variant(m_datenbank.Verbindung());
  data::Recordset typen;
  typen.Open(QStringLiteral("SELECT * FROM Druck_Formulartypen ORDER BY FormTypID"), verbindung, data::adOpenDynamic,
             data::adLockOptimistic);
  // Adding items triggers no selection handling while the tree is being built.
  const QSignalBlocker still(m_tree);
  for (; !typen.Eof(); typen.MoveNext()) {
    const int id = vb::CLng(feld(typen, QStringLiteral("FormTypID")));
    const QString bezeichnung = vb::CStr(NZ(feld(typen, QStringLiteral("Bezeichnung"))));
    const QString key = QStringLiteral("F") + vierstellig(id);
    QTreeWidgetItem* formtyp = nullptr;
    const int punkt = bezeichnung.indexOf(QLatin1Char('.'));
    if (punkt >= 0) {
      const QString name = bezeichnung.left(punkt);
      bool bekannt = false;
      // Folder names are compared the way VB compares text, so two spellings of one folder share
      // one node. This matches the case-insensitive keys.
      for (const QString& o : ordner) bekannt = bekannt || vb::textEquals(o, name);
      if (!bekannt) {
        KnotenHinzufuegen(nullptr, QStringLiteral("K") + name, name, QStringLiteral("Ordner"));
        ordner << name;
      }
      formtyp = KnotenHinzufuegen(Knoten(QStringLiteral("K") + name), key, bezeichnung.mid(punkt + 1),
                                  QStringLiteral("Formular"));
    } else {
      formtyp = KnotenHinzufuegen(nullptr, key, bezeichnung, QStringLiteral("Formular"));
    }
    data::Recordset vorlagen;
    // The LEFT JOIN keeps templates that have no name row; their FormularText is null. Rows with
    // FormNummer 0 or below are left out. The form type id is bound to the parameter.
    vorlagen.Open(QStringLiteral("SELECT Auftrag_Formular_Neu.*, Auftrag_Formular_Vorlagen.FormularText FROM "
                                 "Auftrag_Formular_Neu LEFT JOIN Auftrag_Formular_Vorlagen ON "
                                 "Auftrag_Formular_Neu.FormNummer=Auftrag_Formular_Vorlagen.FormularNr ") +
                      QStringLiteral("WHERE (FormNummer > 0) AND FormStatus=? ORDER BY FormNummer"),
                  verbindung, data::adOpenDynamic, data::adLockOptimistic, data::adCmdUnspecified, {id});
    for (; !vorlagen.Eof(); vorlagen.MoveNext()) VorlageHinzufuegen(formtyp, id, vorlagen);
    vorlagen.Close();
  }
  typen.Close();
  DebugOutput(QStringLiteral("BaumLaden ->"));
}

// Returns false and leaves an empty tree on any error. The message names the database only when
// one was reached.
bool frmDruckFormulare::VorlagenLesen() {
  try {
    BaumLaden();
    return true;
  } catch (...) {
    const vb::VbError e = vb::toVbError(std::current_exception());
    BaumLeeren();
    const QString datenbank = m_datenbank ? QStringLiteral(" der Datenbank '%1'").arg(m_datenbank.Name()) : QString();
    ui::MsgBox(QStringLiteral("Die Vorlagen%1 können nicht gelesen werden: %2").arg(datenbank, e.description()),
               ui::vbCritical, QStringLiteral("Vorlagen nicht gelesen"));
    return false;
  }
}

// Template key t is the form key, "V" and three digits, e.g. "F0130V002". Under it come
// "F0130V002F" for the file, then the text nodes, then the printer folder "F0130V002 " with "…DG"
// and "…DL". All of these keys are exactly 10 or 11 characters long, as ParseNodeKey and
// MenuesFuerKnoten expect.
void frmDruckFormulare::VorlageHinzufuegen(QTreeWidgetItem* formtyp, int FormTypID, const data::Recordset& vorlage) {
  const int nummer = vb::CLng(feld(vorlage, QStringLiteral("FormNummer")));
  const QString t = formtyp->data(0, kSchluessel).toString() + QStringLiteral("V") + dreistellig(nummer);
  QString text = vb::CStr(NZ(feld(vorlage, QStringLiteral("FormularText"))));
  // A template without a name shows its number, e.g. "2. Vorlage". VorlagenNamenZeigen uses the
  // same fallback.
  if (text.isEmpty()) text = QString::number(nummer) + QStringLiteral(". Vorlage");
  QTreeWidgetItem* v = KnotenHinzufuegen(formtyp, t, text, QStringLiteral("Vorlage"));
  KnotenHinzufuegen(v, t + QStringLiteral("F"), QStringLiteral("Formatdatei"), QStringLiteral("Datei"));
  // Form type 130 gets the general text node "M0" and a folder "MA" with reminder stages "M1" to
  // "M3". Other types below 1000 get one "T" node, and types from 1000 upward get no text node.
  if (FormTypID == 130) {
    KnotenHinzufuegen(v, t + QStringLiteral("M0"), QStringLiteral("Allg. Texte"), QStringLiteral("Texte"));
    QTreeWidgetItem* ma =
        KnotenHinzufuegen(v, t + QStringLiteral("MA"), QStringLiteral("Vor-, Schlusstexte"), QStringLiteral("Texte"));
    for (int n = 1; n <= 3; ++n)
      KnotenHinzufuegen(ma, t + QStringLiteral("M%1").arg(n), QStringLiteral("%1. Mahnung").arg(n),
                        QStringLiteral("Texte"));
  } else if (FormTypID < 1000) {
    KnotenHinzufuegen(v, t + QStringLiteral("T"), QStringLiteral("Texte"), QStringLiteral("Texte"));
  }
  QTreeWidgetItem* drucker =
      KnotenHinzufuegen(v, t + QStringLiteral(" "), QStringLiteral("Drucker und Schächte"), QStringLiteral("Drucker"));
  KnotenHinzufuegen(drucker, t + QStringLiteral("DG"), QStringLiteral("global"), QStringLiteral("RechnerGlobal"));
  bool eigene = false;
  // Runs the route lookup with this window's connection handler.
  MitVerbindungen(m_ConnectList, [&] {
    eigene = ExistsDruckerRoute(GetRechnerName(), std::int16_t(FormTypID), std::int16_t(nummer), false);
  });
  // The local node is named after this computer. Its image tells whether that computer already has
  // its own printer route for this form and template.
  KnotenHinzufuegen(drucker, t + QStringLiteral("DL"), GetRechnerName(),
                    eigene ? QStringLiteral("Rechner") : QStringLiteral("RechnerInaktiv"));
}

// With VorlageNr 0 it selects and expands the form type node "F0130"; otherwise it selects the
// template's file node "F0130V002F". It calls KnotenGewaehlt directly, so a failed save or load
// reaches the caller, as does the not-found error 35601.
void frmDruckFormulare::SetNode(std::int16_t FormStatus, std::int16_t VorlageNr) {
  QString key = QStringLiteral("F") + vierstellig(FormStatus);
  if (VorlageNr != 0) key += QStringLiteral("V") + dreistellig(VorlageNr) + QStringLiteral("F");
  QTreeWidgetItem* item = Knoten(key);
  if (!item) vb::raise(kElementNichtGefunden, QStringLiteral("AuswahlTree"), QStringLiteral("Element nicht gefunden"));
  KnotenGewaehlt(item);
  if (VorlageNr == 0) item->setExpanded(true);
}

// Reads fixed positions. "F0130V002M1" gives FormStatus 130, FormNummer 2 and Art "M1". "F0130"
// gives 0 and an empty Art, because Val of an empty text is 0. The printer folder yields Art " ",
// which counts as no kind.
frmDruckFormulare::Knotenschluessel frmDruckFormulare::ParseNodeKey(const QString& key) {
  Knotenschluessel k;
  // A folder is no form: whatever its name reads like, it has no kind, so it shows no panel.
  if (beginntMit(key, QLatin1Char('K'))) return k;
  k.FormStatus = std::int16_t(vb::Val(key.mid(1, 4)));
  k.FormNummer = std::int16_t(vb::Val(key.mid(6, 3)));
  k.Art = key.mid(9, 2);
  // A printer or archive kind needs a last character of L (local) or G (global); otherwise its
  // kind is dropped and no panel opens.
  if (beginntMit(k.Art, QLatin1Char('D')) || beginntMit(k.Art, QLatin1Char('A'))) {
    const QChar letztes = key.isEmpty() ? QChar() : key.back().toUpper();
    if (letztes == QLatin1Char('L') || letztes == QLatin1Char('G'))
      k.global = letztes == QLatin1Char('G');
    else
      k.Art.clear();
  }
  return k;
}

// The length of the key decides what can be copied. 9 is a whole template, with 207 =
// 1+2+4+8+64+128, all the single flags. 10 is the printer folder (6 = 2+4), the file node (8) or
// the texts (1). 11 is DL 2, DG 4, AL 64 and other A/D kinds 128.
void frmDruckFormulare::MenuesFuerKnoten(const QString& key, const Knotenschluessel& k) {
  const auto anbieten = [this](bool ja) {
    cmdVorlageLoeschen->setEnabled(ja);
    cmdKopieren->setEnabled(ja);
    cmdEinfuegen->setEnabled(ja && intQuellFormNummer > 0);
  };
  cmdNeueVorlage->setEnabled(beginntMit(key, QLatin1Char('F')));
  // A folder whose key happens to have a template's length still offers nothing.
  const int laenge = beginntMit(key, QLatin1Char('K')) ? 0 : int(key.size());
  switch (laenge) {
    case 9:
      intKopierFlags = 207;
      anbieten(true);
      break;
    case 10:
      intKopierFlags = key.back() == QLatin1Char(' ') ? 6 : (key.back().toUpper() == QLatin1Char('F') ? 8 : 1);
      anbieten(true);
      break;
    case 11: {
      const QString art = key.mid(9, 2).toUpper();
      if (!art.startsWith(QLatin1Char('A')) && !art.startsWith(QLatin1Char('D'))) break;
      intKopierFlags = art == QLatin1String("DL") ? 2 : art == QLatin1String("DG") ? 4 : art == QLatin1String("AL") ? 64 : 128;
      anbieten(true);
      break;
    }
    default:
      intKopierFlags = 0;
      anbieten(false);
  }
  // For parsed printer and archive nodes, the flag is set again from the parsed global/local
  // choice.
  if (k.FormNummer >= 0 && !k.Art.trimmed().isEmpty()) {
    if (beginntMit(k.Art, QLatin1Char('D'))) intKopierFlags = k.global ? 4 : 2;
    if (beginntMit(k.Art, QLatin1Char('A'))) intKopierFlags = k.global ? 128 : 64;
  }
}

void frmDruckFormulare::KnotenGewaehlt(QTreeWidgetItem* item) {
  const QString key = item->data(0, kSchluessel).toString();
  const Knotenschluessel k = ParseNodeKey(key);
  std::int16_t stufe = 0;
  // "M1" to "M3" give the reminder stages 1 to 3; "M0" and "MA" leave the stage at 0.
  if (beginntMit(k.Art, QLatin1Char('M')) && k.Art.back().isDigit()) stufe = std::int16_t(k.Art.back().digitValue());

  // The node being left is saved before anything of the new one is loaded; when that fails the
  // old node stays selected with its input, and the error goes to the caller.
  if (MussSpeichern()) {
    try {
      WerteSpeichern();
    } catch (...) {
      if (m_aktuellerKnoten && m_aktuellerKnoten != item) {
        const QSignalBlocker still(m_tree);
        // Puts the selection back onto the old node with signals blocked, so that reverting does
        // not start another selection.
        m_tree->setCurrentItem(m_aktuellerKnoten);
      }
      throw;
    }
  }
  {
    const QSignalBlocker still(m_tree);
    // Blocked because the selection may already be this item, or be set here from SetNode; either
    // way it must not re-enter this method.
    m_tree->setCurrentItem(item);
  }
  m_aktuellerKnoten = item;
  MenuesFuerKnoten(key, k);

  PfadZeigen();

  // These members tell WerteLaden and WerteSpeichern which row and which panel the node stands
  // for.
  intFormNummer = k.FormNummer;
  intFormStatus = k.FormStatus;
  strGlobalLokal = k.global ? QStringLiteral("G") : QStringLiteral("L");
  strKnotenArt = k.Art;
  intMahnstufe = stufe;
  m_zeileGeladen = false;
  // Folders, form types, templates and the printer folder have no kind and load nothing.
  if (!strKnotenArt.trimmed().isEmpty()) WerteLaden();

  const QString art = strKnotenArt.toUpper();
  m_ctrArchivierungsDrucker->setVisible(art.startsWith(QLatin1Char('A')));
  Druckerwahl->setVisible(art.startsWith(QLatin1Char('D')));
  m_ctrFormatdatei->setVisible(art == QLatin1String("F"));
  ctrTexte1->setVisible(art == QLatin1String("T"));
  m_ctrMahnAllgTexte->setVisible(art == QLatin1String("M0"));
  m_ctrMahnVorSchluss->setVisible(IstMahnstufe());
  // The hint appears only when no panel is shown, so a node never shows both.
  strHinweis->setText(SichtbaresPanel() ? QString() : Hinweis(item));
  strHinweis->setVisible(!strHinweis->text().isEmpty());
  objMenuHandler->SetMenu();
}

// A form type node (5 characters, "F…") tells the user either to create a first template or to
// pick or create one. Any other node with children lists them, e.g. "„A“, „B“ oder „C“". A
// childless node without a panel gives no hint.
QString frmDruckFormulare::Hinweis(const QTreeWidgetItem* item) const {
  const QString key = item->data(0, kSchluessel).toString();
  const QString name = QStringLiteral("„%1“").arg(item->text(0));
  const QString anlegen = QStringLiteral("über „Bearbeiten“ ▸ „Vorlage anlegen“");
  if (key.size() == 5 && beginntMit(key, QLatin1Char('F'))) {
    if (item->childCount() == 0)
      return QStringLiteral("Das Formular %1 hat noch keine Vorlage. Legen Sie %2 eine an.").arg(name, anlegen);
    return QStringLiteral("Wählen Sie links eine Vorlage des Formulars %1, oder legen Sie %2 eine neue an.")
        .arg(name, anlegen);
  }
  if (item->childCount() == 0) return {};
  QStringList kinder;
  for (int i = 0; i < item->childCount(); ++i) kinder << QStringLiteral("„%1“").arg(item->child(i)->text(0));
  const QString liste = kinder.size() == 1 ? kinder.first()
                                           : kinder.mid(0, kinder.size() - 1).join(QStringLiteral(", ")) +
                                                 QStringLiteral(" oder ") + kinder.last();
  return QStringLiteral("Wählen Sie links unter %1, was Sie einstellen möchten: %2.").arg(name, liste);
}

// Only template nodes (9 characters) whose key ends in the number match. So "V002" renames
// template 2 under every form type, as the shared name row in Auftrag_Formular_Vorlagen implies.
void frmDruckFormulare::VorlagenNamenZeigen(std::int16_t FormNummer, const QString& Name) {
  // The name belongs to the template number: every form's template of that number shows it.
  const QString nummer = QStringLiteral("V") + dreistellig(FormNummer);
  const QString text = Name.isEmpty() ? QString::number(FormNummer) + QStringLiteral(". Vorlage") : Name;
  for (QTreeWidgetItem* knoten : std::as_const(m_knoten)) {
    const QString key = knoten->data(0, kSchluessel).toString();
    if (key.size() == 9 && beginntMit(key, QLatin1Char('F')) && key.mid(5).compare(nummer, Qt::CaseInsensitive) == 0)
      knoten->setText(0, text);
  }
  PfadZeigen();
}

// Joins the texts from the root down to the current node, e.g. "Mahnung - 2. Vorlage -
// Formatdatei". The last " - " is cut off. With no current node the heading becomes empty.
void frmDruckFormulare::PfadZeigen() {
  QString pfad;
  for (QTreeWidgetItem* n = m_aktuellerKnoten; n; n = n->parent()) pfad = n->text(0) + QStringLiteral(" - ") + pfad;
  strInfo->setText(pfad.left(pfad.size() - 3));
}

// Before any action it checks whether the handler now reaches another database. If it does, the
// action is dropped: the window leaves the old database, reads the new tree and reselects the same
// key if it exists there. The key is read first because DatenbankVerlassen clears the tree.
void frmDruckFormulare::Ausfuehren(const std::function<void()>& aktion) {
  try {
    if (m_datenbank.andereAls(m_ConnectList)) {
      const QTreeWidgetItem* gewaehlt = m_tree->currentItem();
      const QString key = gewaehlt ? gewaehlt->data(0, kSchluessel).toString() : QString();
      DatenbankVerlassen();
      if (VorlagenLesen())
        if (QTreeWidgetItem* item = Knoten(key)) KnotenGewaehlt(item);
      return;
    }
    aktion();
  } catch (...) {
    FehlerZeigen(vb::toVbError(std::current_exception()));
  }
}

void frmDruckFormulare::FehlerZeigen(const vb::VbError& e) {
  ui::MsgBox(QStringLiteral("Fehler %1: %2").arg(e.number()).arg(e.description()), ui::vbCritical);
}

// A failed save asks whether to close anyway, with "No" as the default. Declining ignores the
// event, so the window and its input stay. After an accepted close, the shared callback runs, or
// the application quits.
void frmDruckFormulare::closeEvent(QCloseEvent* event) {
  DebugOutput(QStringLiteral("-> Form_Unload"));
  if (MussSpeichern()) {
    DebugOutput(QStringLiteral("WerteSpeichern"));
    try {
      WerteSpeichern();
    } catch (...) {
      const vb::VbError e = vb::toVbError(std::current_exception());
      const int antwort = ui::MsgBox(QStringLiteral("Die Änderungen konnten nicht gespeichert werden.\n\nFehler %1: %2"
                                                    "\n\nOhne Speichern beenden?")
                                         .arg(e.number())
                                         .arg(e.description()),
                                     ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
      if (antwort != ui::vbYes) {
        DebugOutput(QStringLiteral("Form_Unload abgebrochen ->"));
        event->ignore();
        return;
      }
    }
  }
  DebugOutput(QStringLiteral("Form_Unload ->"));
  SetGestaltungBeendet(true);
  event->accept();
  if (prozessende())
    prozessende()();
  else
    QCoreApplication::quit();
}

}  // namespace configuration
