/*
 * Runs the stock server's tray window: it adds rows for the web-check interval, a counter and a
 * countdown bar, loads and saves three selection options and the interval under "LagerServer", and
 * keeps one process-wide instance reachable through aktuell(). Each timer tick works in three
 * independent steps: the application's activity check, a look at the clipboard for a new ISBN-10
 * or EAN-13 to look up, and the web update check. StartWebPruefung and EndWebPruefung mark a
 * running web check on the counter, and UpdateNextWebCheck shrinks the bar as the next check
 * nears. Closing only hides the window to the tray; quitting rests on the beenden signal.
 */
#include "stockservers/tray/Form1.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <cmath>

#include "foundation/frmAbout.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "platform/vb/Format.h"
#include "stockservers/common/TrayArea.h"
#include "stockservers/common/modEinstellungen.h"
#include "stockservers/common/modString.h"
#include "stockservers/tray/Application.h"
#include "stockservers/tray/frmInfoWin.h"

namespace {

const QString kLagerServer = QStringLiteral("LagerServer");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kBalkenBreite = 200;

// Only the first Form1 built registers itself; the QPointer turns null on its own when that form
// is destroyed, so aktuell() never hands out a dangling pointer.
QPointer<Form1>& instanz() {
  static QPointer<Form1> form;
  return form;
}

// A text of an ISBN-10's or EAN's shape whose check character is wrong: a mistyped or misprinted
// number, or another number of that length, not just any text on the clipboard.
bool PruefzifferFalsch(const QString& kandidat) {
  QString richtig;
  // A failed test counts as a wrong check character only where it left richtig non-empty; a failed
  // test that leaves it empty falls through to the EAN test.
  if (!IsISBN10(vb::Variant(kandidat), &richtig) && !richtig.isEmpty()) return true;
  QString ean = kandidat;
  return !IsEAN13(ean, &richtig) && !richtig.isEmpty();
}

// The label's text colour: 255 red, 0 black.
void farbe(QLabel* l, bool rot) { l->setStyleSheet(rot ? QStringLiteral("color: #ff0000") : QStringLiteral("color: #000000")); }

}  // namespace

Form1::Form1(QWidget* parent) : LagerFenster(QStringLiteral("Tarnelo Lagerserver "), parent) {
  if (!instanz()) instanz() = this;
  QFont f = Label6->font();
  // Label6 is shown 30% larger, so 10 pt becomes 13 pt.
  f.setPointSizeF(f.pointSizeF() * 1.3);
  Label6->setFont(f);
  Label9 = NeuesLabel(this, QStringLiteral("Label9"), QStringLiteral("0"));
  dblUpdateInterval = new QLineEdit(this);
  dblUpdateInterval->setObjectName(QStringLiteral("dblUpdateInterval"));
  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFrameShape(QFrame::Box);
  Shape1->setStyleSheet(QStringLiteral("background: #3070c0"));
  Shape1->setFixedSize(kBalkenBreite, 8);
  Timer.setObjectName(QStringLiteral("Timer"));

  Raster->addWidget(NeuesLabel(this, QStringLiteral("Label10"), QStringLiteral("Interval (Minuten)")), 5, 0);
  Raster->addWidget(dblUpdateInterval, 5, 1);
  Raster->addWidget(NeuesLabel(this, QStringLiteral("Label8"), QStringLiteral("Web Prüfung")), 6, 0);
  Raster->addWidget(Label9, 6, 1);
  Raster->addWidget(Shape1, 7, 0, 1, 2, Qt::AlignLeft);

  connect(cmdAbout, &QAction::triggered, this, &Form1::cmdAbout_Click);
  // close() only hides the window to the tray (see closeEvent), so ending the program rests on the
  // beenden signal emitted afterwards.
  connect(cmdBeenden, &QAction::triggered, this, [this] {
    close();
    emit beenden();
  });

  // Load.
  lngBalkenBreite = static_cast<int>(std::lround(Shape1->width()));
  // Stored 0 means unchecked and 2 partly checked (the box then becomes three-state); anything
  // else, the default "1" included, means checked. optionSpeichern writes the same numbers back.
  const auto laden = [](QCheckBox* box, const QString& schluessel) {
    const int wert = static_cast<int>(vb::Val(GetSetting(kLagerServer, schluessel, QStringLiteral("1"))));
    box->setTristate(wert == 2);
    box->setCheckState(wert == 0 ? Qt::Unchecked : wert == 2 ? Qt::PartiallyChecked : Qt::Checked);
  };
  laden(blnAuchBestellte, QStringLiteral("SelectBestellte"));
  laden(blnAuchReservierte, QStringLiteral("SelectReservierte"));
  laden(blnAuchFilialen, QStringLiteral("SelectFilialen"));
  setInfoText(QStringLiteral("Programmstart ") + vb::formatDate(QDateTime::currentDateTime(), QStringLiteral("dd.mm.yyyy hh:mm:ss")));
  dblUpdateInterval->setText(vb::CStr(vb::Val(GetSetting(kLagerServer, QStringLiteral("FilInterval"), QStringLiteral("1")))));

  connect(blnAuchBestellte, &QCheckBox::clicked, this, [this] { optionSpeichern(blnAuchBestellte, QStringLiteral("SelectBestellte")); });
  connect(blnAuchReservierte, &QCheckBox::clicked, this, [this] { optionSpeichern(blnAuchReservierte, QStringLiteral("SelectReservierte")); });
  connect(blnAuchFilialen, &QCheckBox::clicked, this, [this] { optionSpeichern(blnAuchFilialen, QStringLiteral("SelectFilialen")); });
  // Saved as typed; only loading passes it through Val and CStr.
  connect(dblUpdateInterval, &QLineEdit::editingFinished, this,
          [this] { SaveSetting(kLagerServer, QStringLiteral("FilInterval"), dblUpdateInterval->text()); });
  connect(&Timer, &QTimer::timeout, this, &Form1::Timer_Timer);
  TrayIcon->let_Visible(true);
  UpdateTrayToolTip();
}

Form1::~Form1() {
  Timer.stop();
  // Only the registered instance clears the slot, so destroying a second Form1 leaves the first
  // one reachable.
  if (instanz() == this) instanz() = nullptr;
}

Form1* Form1::aktuell() { return instanz(); }

void Form1::optionSpeichern(QCheckBox* box, const QString& schluessel) {
  const int wert = box->checkState() == Qt::Unchecked ? 0 : box->checkState() == Qt::PartiallyChecked ? 2 : 1;
  SaveSetting(kLagerServer, schluessel, QString::number(wert));
}

void Form1::UpdateNextWebCheck(double ProzentVerstrichen) {
  // anteil is the part of the wait still left: 0.25 elapsed gives 0.75, so 150 of 200 pixels; any
  // value above 1 shows the bar full.
  const double anteil = ProzentVerstrichen <= 1 ? 1 - ProzentVerstrichen : 1;
  Shape1->setFixedWidth(static_cast<int>(std::lround(anteil * lngBalkenBreite)));
  // Lets the new width paint even while the caller keeps the event loop busy.
  QCoreApplication::processEvents();
}

void Form1::StartWebPruefung() {
  // Raises an overflow error at the int maximum instead of letting the counter wrap.
  if (lngWebPruefungen == INT32_MAX) vb::raise(vb::ErrOverflow);
  ++lngWebPruefungen;
  Label9->setText(QString::number(lngWebPruefungen));
  // Red marks a web check in progress until EndWebPruefung turns it black again.
  farbe(Label9, true);
}

void Form1::EndWebPruefung() { farbe(Label9, false); }

void Form1::Timer_Timer() {
  // Each step runs in its own ignoreErrors, so a failure in one does not skip the ones after it.
  vb::ignoreErrors([&] {
    if (objApplication) objApplication->AktivCheck();
  });
  vb::ignoreErrors([&] {
    // Only read: the clipboard is the user's and stays as it is.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty() || vb::textEquals(text, strLetzteZwischenablage)) return;
    // The raw text is remembered before any check, so the same clipboard content is examined once,
    // even when no application is there yet to look it up.
    strLetzteZwischenablage = text;
    QString kandidat = text.trimmed();
    // trimmed() already took the line breaks at the ends; this takes CRLF pairs inside the text.
    kandidat.remove(kCrLf);
    if (!objApplication) return;
    // kopiert keeps the text as it stood before IsEAN13 was given kandidat, and the
    // check-character test works on that.
    const QString kopiert = kandidat;
    if (IsISBN10(vb::Variant(kandidat)) || IsEAN13(kandidat)) {
      objApplication->SearchArtNr(kandidat);
    } else if (PruefzifferFalsch(kopiert)) {
      // Not looked up, and no window: phone and order numbers have the same shape. The article
      // shown before goes away, so it is not taken for this number's stock.
      if (QWidget* infoWin = objApplication->InfoWin()) infoWin->hide();
    }
  });
  vb::ignoreErrors([&] {
    if (objApplication) objApplication->CheckWebUpdate();
  });
}

void Form1::closeEvent(QCloseEvent* event) {
  // Closing only minimises the window, which hides it to the tray.
  event->ignore();
  setWindowState(windowState() | Qt::WindowMinimized);
  // Hidden only where a system tray exists; otherwise the window stays minimised on the taskbar,
  // where it can still be reached.
  if (!isHidden() && TrayArea::isTrayAvailable()) hide();
}

void Form1::cmdAbout_Click() {
  frmAbout about(QStringLiteral("Tarnelo Lagerserver für den Datenaustausch mit anderen Anwendungen"), this);
  // Shown modally through the dialogs service under the key "about".
  ui::dialogs().execWindow(about, QStringLiteral("about"));
}
