// The stock look-up behind the clipboard watch: the article by either ISBN form, its stock,
// open supplier orders and customer reservations, shown in the info window.
#include "stockservers/tray/Application.h"

#include "foundation/clsConnectionHandler.h"
#include "foundation/modUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "stockservers/common/modString.h"
#include "stockservers/tray/Form1.h"
#include "stockservers/tray/frmInfoWin.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Group 4 holds the article database.
constexpr std::int16_t kArtikelDb = 4;

// A Null column gives beiNull, so a missing Bestand reads "0".
QString feld(const data::Recordset& rs, const QString& name, const QString& beiNull) {
  return vb::CStr(NZ(rs.Fields(vb::Variant(name))->Value(), vb::Variant(beiNull)));
}

}  // namespace

// The window is created once and shown again when hidden, and the host is copied on every call so
// a later set_AccessApp reaches it.
void Application::InfoWinBereit() {
  if (!objInfoWin) objInfoWin = std::make_unique<frmInfoWin>();
  if (!objInfoWin->isVisible()) ui::dialogs().showWindow(*objInfoWin, QStringLiteral("infowin"));
  objInfoWin->objTarnelo = objAccessApp;
}

bool Application::SearchArtNr(QString& strNr) {
  // The caller's variable is trimmed even when the number turns out invalid and the method returns
  // early.
  strNr = strNr.trimmed();
  const bool isbn10 = IsISBN10(vb::Variant(strNr));
  const bool ean = IsEAN13(strNr);
  // A number that is neither ISBN-10 nor EAN-13 is not counted and not looked up.
  if (!isbn10 && !ean) return false;
  // A client that set ConnectList to Nothing after the first look-up gets the settings' groups.
  if (!blnVerbunden || !m_ConnectList) ConnectDatabases();

  Form1* form = Form1::aktuell();
  vb::ignoreErrors([&] { InfoWinBereit(); });

  // From here on a failing statement is told in the main window's log. A database that cannot
  // be read gives no figures: the statements after it are skipped and the window says that the
  // stock is unknown, never "not in stock".
  std::optional<vb::VbError> fehler;
  // Errors go to the main window's info area; with no main window they are dropped.
  const auto melden = [form](const vb::VbError& e) {
    if (form) form->InfoAnfuegen(e.description() + kCrLf);
  };
  // Once fehler is set every later step is skipped, so the first error is the one reported.
  const auto schritt = [&](auto&& f) {
    if (fehler) return;
    if ((fehler = vb::ignoreErrors(f))) melden(*fehler);
  };
  // A failure here stops every query that follows and ends in the "unknown" text.
  schritt([&] { m_dateien.pruefen(*m_ConnectList, {kArtikelDb}, [this](const QString& zeile) { Log(zeile); }); });

  // This text stays when no row is found.
  QString strText = strNr + kCrLf + QStringLiteral("Artikel nicht im Lager vorhanden");
  // The number loses its hyphens: "3-16-148410-X" becomes "316148410X".
  const QString strISBN = ReplaceAll(strNr, QStringLiteral("-"), QString());
  const int typ = GetNummernTyp(vb::Variant(strISBN));
  bool blnGefunden = false;
  std::int32_t artikelident = 0;
  // objRsAbfrage is reused when present; otherwise a temporary set serves this call.
  const auto rs = objRsAbfrage ? objRsAbfrage : std::make_shared<data::Recordset>();
  // One recordset serves every query, so an open one is closed first.
  const auto oeffnen = [&](const QString& sql, int cursor, int sperre, const data::Parameters& werte) {
    if (rs->State()) rs->Close();
    rs->Open(sql, vb::Variant(m_ConnectList->SQLGruppe_Connection(kArtikelDb)), cursor, sperre, data::adCmdUnspecified,
             werte);
  };
  // "ISBN=…" in any letter case; the number is bound into `werte`.
  const auto isbnGleich = [&](const QString& nummer, data::Parameters& werte) {
    return m_ConnectList->SQLGruppe_Connection(kArtikelDb)->dialect().caseBlindEquals(QStringLiteral("ISBN"), nummer, werte);
  };

  QStringList nummern;
  // An ISBN is searched in both its 10- and 13-digit forms, so an article stored under either form
  // is found; an EAN is searched only as it is.
  if (typ == ntISBN10 || typ == ntISBN13) nummern = {strISBN, typ == ntISBN10 ? ISBN10To13(strISBN) : ISBN13To10(strISBN)};
  else if (typ == ntEAN) nummern = {strISBN};
  // An ISSN in EAN form (977) or any other kind has no article query: not in stock.
  const bool gesucht = !nummern.isEmpty();
  if (gesucht) {
    schritt([&] {
      data::Parameters werte;
      QStringList terme;
      // Each term binds its number into werte in order, and the terms are joined with OR.
      for (const QString& nummer : std::as_const(nummern)) terme << isbnGleich(nummer, werte);
      oeffnen(QStringLiteral("SELECT Bestand, Artikelident, ISBN, Matchcode FROM Artikel WHERE ") + terme.join(QStringLiteral(" OR ")),
              data::adOpenStatic, data::adLockReadOnly, werte);
    });
  }
  // Every valid number is counted, even when the query failed or was never run.
  lngAnfragen += 1;

  schritt([&] {
    // Only the first row is used; without a search, an open set or any row, the article stays not
    // found.
    if (!gesucht || !rs->State() || rs->Eof()) return;
    blnGefunden = true;
    lngTreffer += 1;
    // artikelident stays 0 unless a row was read, and 0 skips the order and reservation queries.
    artikelident = vb::CLng(rs->Fields(vb::Variant(QStringLiteral("Artikelident")))->Value());
    strText = feld(*rs, QStringLiteral("ISBN"), QString()) + QLatin1Char(' ') + feld(*rs, QStringLiteral("Matchcode"), QString()) +
              kCrLf + QStringLiteral("Lagerbestand: ") + feld(*rs, QStringLiteral("Bestand"), QStringLiteral("0")) + kCrLf;
  });

  if (form) {
    form->Label2->setText(QString::number(lngAnfragen));
    form->Label3->setText(QString::number(lngTreffer));
    form->UpdateTrayToolTip();
  }

  if (artikelident != 0) {
    // Any state other than unchecked, partial included, counts as on.
    if (form && form->blnAuchBestellte->checkState() != Qt::Unchecked) {
      schritt([&] {
        oeffnen(QStringLiteral("SELECT Artikel_LieferantBestellungen.Status, Sum(Artikel_LieferantBestellungen_Details.Menge) AS BestMenge "
                               "FROM Artikel_LieferantBestellungen INNER JOIN Artikel_LieferantBestellungen_Details "
                               "ON Artikel_LieferantBestellungen.VorgangNr = Artikel_LieferantBestellungen_Details.VorgangNr "
                               "WHERE Artikel_LieferantBestellungen_Details.Artikelident=?") +
                    QStringLiteral(" AND (Artikel_LieferantBestellungen.Status='BE' OR Artikel_LieferantBestellungen.Status='AO') "
                                   "GROUP BY Artikel_LieferantBestellungen.Status"),
                data::adOpenStatic, data::adLockReadOnly, {artikelident});
        // The WHERE clause keeps only the BE and AO groups, so each gives at most one line.
        for (; !rs->Eof(); rs->MoveNext()) {
          const QString status = feld(*rs, QStringLiteral("Status"), QString());
          const QString menge = feld(*rs, QStringLiteral("BestMenge"), QStringLiteral("0"));
          if (vb::textEquals(status, QStringLiteral("BE"))) strText += QStringLiteral("bestellt: ") + menge + kCrLf;
          else if (vb::textEquals(status, QStringLiteral("AO"))) strText += QStringLiteral("offen bestellt: ") + menge + kCrLf;
        }
      });
    }
    if (form && form->blnAuchReservierte->checkState() != Qt::Unchecked) {
      schritt([&] {
        oeffnen(QStringLiteral("SELECT Sum(Artikel_KundenReservierung_Details.MengeBestellt) AS BestMenge,"
                               "Sum(Artikel_KundenReservierung_Details.MengeZugewiesen) AS AbholfachMenge "
                               "FROM Artikel_KundenReservierung_Details "
                               "WHERE Artikel_KundenReservierung_Details.Artikelident=?"),
                data::adOpenStatic, data::adLockReadOnly, {artikelident});
        // An aggregate query normally returns one row; the Eof check guards against none.
        if (rs->Eof()) return;
        strText += QStringLiteral("offene Reservierungen: ") + feld(*rs, QStringLiteral("BestMenge"), QStringLiteral("0")) + kCrLf +
                   QStringLiteral("im Abholfach: ") + feld(*rs, QStringLiteral("AbholfachMenge"), QStringLiteral("0")) + kCrLf;
      });
    }
  }

  // An error replaces the whole text, figures found before it included, so stale or partial
  // figures never show as the stock.
  if (fehler)
    strText = strNr + kCrLf + QStringLiteral("Lagerbestand unbekannt – die Artikeldatenbank kann nicht gelesen werden: ") +
              fehler->description();
  // Errors from showing the text and closing the set are reported but do not set fehler, so the
  // stack step below still runs.
  if (auto e = vb::ignoreErrors([&] { objInfoWin->SetInfoText(strText, strISBN); })) melden(*e);
  if (auto e = vb::ignoreErrors([&] {
        if (rs->State()) rs->Close();
      }))
    melden(*e);

  // A number not found, with blnInISBNStapel set, is added to Artikel_ISBN_Stapel once with zero
  // quantities; an existing row stays unchanged, and the step is skipped after an earlier error.
  if (!blnGefunden && blnInISBNStapel) {
    schritt([&] {
      data::Parameters werte;
      const QString wo = isbnGleich(strISBN, werte);
      oeffnen(QStringLiteral("SELECT * FROM Artikel_ISBN_Stapel WHERE ") + wo, data::adOpenDynamic, data::adLockOptimistic, werte);
      if (rs->Eof()) {
        rs->AddNew();
        rs->Fields(vb::Variant(QStringLiteral("ISBN")))->let_Value(vb::Variant(strISBN));
        for (const QString& spalte : {QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("MEnge"), QStringLiteral("MengeÜbernommen")})
          rs->Fields(vb::Variant(spalte))->let_Value(vb::Variant(0));
        rs->Update();
      }
      rs->Close();
    });
  }
  // The caller gets back the number without hyphens.
  strNr = strISBN;
  // The result is false on every path.
  return false;
}
