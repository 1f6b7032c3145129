// AddInfo: an article record filled with the stock figures of its article.
#include "foundation/clsConnectionHandler.h"
#include "foundation/modString.h"
#include "foundation/modUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "stockservers/common/modString.h"
#include "stockservers/remote/Application.h"
#include "stockservers/remote/Form1.h"

namespace dcom {

namespace {

const QString kTrenner = QStringLiteral("|");
constexpr std::int16_t kArtikelDb = 4;
const QString kCrLf = QStringLiteral("\r\n");

// With no current Form1 the answer is false, so every optional figure is skipped.
bool angehakt(QCheckBox* Form1::*box) {
  const Form1* form = Form1::aktuell();
  return form && (form->*box)->isChecked();
}

// A quantity as the database gives it in text form, "0" for Null.
QString menge(data::Recordset& rs, const char* feld) {
  // Null becomes "0". Other values keep the text form the database gives them.
  return vb::CStr(NZ(rs.Fields(vb::Variant(feld))->Value(), vb::Variant(QStringLiteral("0"))));
}

}  // namespace

// Felder must be in ascending order. Each GetToken call takes the next field from `rest`, and
// `nummer` counts the fields taken, starting at 1. For Felder {40, 41}, forty fields are taken and
// the fortieth goes under "F40". One more then goes under "F41". Once `rest` is empty, every later
// field gets an empty text. The same number listed twice gets the same text.
void SplitFelder(const QString& Satz, const QString& Trenner, QHash<QString, QString>& colFelder, const QList<int>& Felder) {
  colFelder.clear();
  QString rest = Satz;
  QString feld;
  int nummer = 0;
  for (const int gesucht : Felder) {
    while (nummer < gesucht) {
      feld = rest.isEmpty() ? QString() : GetToken(rest, Trenner);
      ++nummer;
    }
    colFelder.insert(QStringLiteral("F") + QString::number(gesucht), feld);
  }
}

QString Application::AddInfo(const QString& strInfo) {
  // Figures are inserted into `satz`, while the client's fields are read from the unchanged
  // strInfo.
  QString satz = strInfo;
  // A figure the database could not give is no figure: the failure is logged and goes to the
  // client, where a "0" would read as a title out of stock.
  const auto schritt = [this](auto&& f) {
    if (auto fehler = vb::ignoreErrors(f)) {
      log(fehler->description() + kCrLf);
      throw *fehler;
    }
  };
  schritt([&] { dateienPruefen(); });
  // Every value goes in front of what its field holds; a field the record does not reach is
  // left out.
  const auto einfuegen = [&](int feld, const QString& wert) { satz = InsertFeld(satz, feld - 1, kTrenner, wert); };

  QString strISBN;
  QString strISBN2;
  schritt([&] {
    QString arbeit = strInfo;
    GetToken(arbeit, kTrenner);
    GetToken(arbeit, kTrenner);
    // The first two fields are skipped and the third holds the number. A record with fewer fields
    // gives an empty number. Hyphens are removed, so "978-3-16" becomes "978316".
    strISBN = arbeit.isEmpty() ? QString() : GetToken(arbeit, kTrenner);
    strISBN.remove(QLatin1Char('-'));
  });
  schritt([&] {
    const int typ = GetNummernTyp(vb::Variant(strISBN));
    // An ISBN-13 is also searched as its ISBN-10 and the other way round. Any other number is
    // searched twice as it stands.
    strISBN2 = typ == ntISBN13 ? ISBN13To10(strISBN) : typ == ntISBN10 ? ISBN10To13(strISBN) : strISBN;
  });
  // Either form of the number in any letter case (an own article number's umlauts too); the
  // numbers are bound into `werte`.
  const auto nachNummer = [&](data::Parameters& werte) {
    // Each caseBlindEquals call adds its value to `werte` and returns the condition, so the
    // parameters follow the order of the placeholders.
    const data::Dialect& dialect = objConHandler->SQLGruppe_Connection(kArtikelDb)->dialect();
    return dialect.caseBlindEquals(QStringLiteral("ISBN"), strISBN, werte) + QStringLiteral(" OR ") +
           dialect.caseBlindEquals(QStringLiteral("ISBN"), strISBN2, werte);
  };

  bool gefunden = false;
  std::int32_t artikel = 0;
  QString bestand = QStringLiteral("0");
  schritt([&] {
    data::Parameters nummern;
    const QString wo = nachNummer(nummern);
    data::Recordset& rs = abfrage(kArtikelDb, QStringLiteral("SELECT Bestand, Artikelident FROM Artikel WHERE ") + wo, nummern);
    // No row means the article was not found, and the stock stays "0".
    if (rs.Eof()) return;
    gefunden = true;
    artikel = vb::CLng(rs.Fields(vb::Variant("Artikelident"))->Value());
    bestand = menge(rs, "Bestand");
  });
  // Every request is counted, whether or not a match is found.
  ++lngAnfragen;
  Form1* form = Form1::aktuell();
  if (form) form->Label2->setText(QString::number(lngAnfragen));

  if (gefunden) {
    ++lngTreffer;
  } else {
    // A client's number is quoted short: a megabyte in the log would slow every later line.
    log(QStringLiteral("Suche nach ") + LogZitat(strISBN) + QStringLiteral("u. ") + LogZitat(strISBN2) + QStringLiteral(" ohne Ergebnis") + kCrLf);
    QHash<QString, QString> felder;
    SplitFelder(strInfo, kTrenner, felder, {40, 41});
    artikel = 0;
    // The supplier look-up runs only when field 40 holds a title number. Field 41 is used even
    // when it is empty.
    if (!felder.value(QStringLiteral("F40")).isEmpty()) {
      schritt([&] {
        const data::Dialect& dialect = objConHandler->SQLGruppe_Connection(kArtikelDb)->dialect();
        data::Parameters werte;
        const auto titel = [&](const QString& nummer, std::int32_t lieferant) {
          const QString gleich = dialect.caseBlindEquals(QStringLiteral("TitelNr"), nummer, werte);
          // The supplier number is bound after the title condition's values, matching the order of
          // the placeholders in "(… AND LieferantNr=?)".
          werte.emplace_back(lieferant);
          return QLatin1Char('(') + gleich + QStringLiteral(" AND LieferantNr=?)");
        };
        const QString libri = titel(felder.value(QStringLiteral("F40")), lngLibriAdressNr);
        const QString kno = titel(felder.value(QStringLiteral("F41")), lngKNOAdressNr);
        data::Recordset& rs =
            abfrage(kArtikelDb, QStringLiteral("SELECT Artikelident FROM [Artikel Einkauf] WHERE ") + libri + QStringLiteral(" OR ") + kno,
                    werte);
        // Only the first matching row is used, and no row leaves `artikel` at 0.
        if (!rs.Eof()) artikel = vb::CLng(rs.Fields(vb::Variant("Artikelident"))->Value());
      });
    }
    if (artikel != 0) {
      schritt([&] {
        // The stock is taken from the article found through the supplier's title number.
        data::Recordset& rs =
            abfrage(kArtikelDb, QStringLiteral("SELECT Bestand, Warengruppe, Artikelident FROM Artikel WHERE Artikelident=?"), {artikel});
        if (!rs.Eof()) bestand = menge(rs, "Bestand");
      });
    }
  }
  if (form) {
    form->Label3->setText(QString::number(lngTreffer));
    form->UpdateTrayToolTip();
  }

  if (artikel == 0) {
    // Without an article, fields 80 to 83 get "0" whatever the boxes say. Fields 84 and 70 are
    // still added below.
    for (const int feld : {80, 81, 82, 83}) einfuegen(feld, QStringLiteral("0"));
  } else {
    if (angehakt(&Form1::blnAuchBestellte)) {
      schritt([&] {
        data::Recordset& rs = abfrage(
            kArtikelDb, QStringLiteral("SELECT Artikel_LieferantBestellungen.Status, Sum(Artikel_LieferantBestellungen_Details.Menge) AS BestMenge ") +
                   QStringLiteral("FROM Artikel_LieferantBestellungen INNER JOIN Artikel_LieferantBestellungen_Details ") +
                   QStringLiteral("ON Artikel_LieferantBestellungen.VorgangNr = Artikel_LieferantBestellungen_Details.VorgangNr ") +
                   QStringLiteral("WHERE Artikel_LieferantBestellungen_Details.Artikelident=?") +
                   QStringLiteral(" AND (Artikel_LieferantBestellungen.Status='BE' OR Artikel_LieferantBestellungen.Status='AO') "
                                  "GROUP BY Artikel_LieferantBestellungen.Status"),
            {artikel});
        // No order in either status gives both fields "0". Each status present fills its own
        // field, and with rows for only one status the other field gets nothing.
        if (rs.Eof()) {
          einfuegen(80, QStringLiteral("0"));
          einfuegen(83, QStringLiteral("0"));
        }
        for (; !rs.Eof(); rs.MoveNext()) {
          const QString status = vb::CStr(NZ(rs.Fields(vb::Variant("Status"))->Value()));
          if (vb::textEquals(status, QStringLiteral("BE"))) einfuegen(80, menge(rs, "BestMenge"));
          if (vb::textEquals(status, QStringLiteral("AO"))) einfuegen(83, menge(rs, "BestMenge"));
        }
      });
    }
    if (angehakt(&Form1::blnAuchReservierte)) {
      schritt([&] {
        data::Recordset& rs = abfrage(
            kArtikelDb, QStringLiteral("SELECT Sum(Artikel_KundenReservierung_Details.MengeBestellt) AS BestMenge,"
                              "Sum(Artikel_KundenReservierung_Details.MengeZugewiesen) AS AbholfachMenge ") +
                   QStringLiteral("FROM Artikel_KundenReservierung_Details ") +
                   QStringLiteral("WHERE Artikel_KundenReservierung_Details.Artikelident=?"),
            {artikel});
        // A sum query without GROUP BY gives one row even when nothing matches, with Null sums,
        // which menge turns into "0".
        if (rs.Eof()) {
          einfuegen(81, QStringLiteral("0"));
          einfuegen(82, QStringLiteral("0"));
        } else {
          einfuegen(81, menge(rs, "BestMenge"));
          einfuegen(82, menge(rs, "AbholfachMenge"));
        }
      });
    }
  }

  if (angehakt(&Form1::blnAuchFilialen)) {
    QString filialen;
    // Each branch is queried in turn. A failing query raises out of AddInfo, so no partial branch
    // list is returned.
    for (const Filiale& filiale : std::as_const(colFilialen)) {
      schritt([&] {
        // The branch number is the first parameter, followed by the article numbers that
        // nachNummer appends, matching the order of the placeholders.
        data::Parameters werte = {filiale.Nr};
        const QString wo = nachNummer(werte);
        data::Recordset& rs =
            abfrage(kArtikelDb, QStringLiteral("SELECT Bestand FROM Artikel_Filialbestände WHERE FilialNr=? AND (") + wo + QStringLiteral(")"),
                    werte);
        filialen += filiale.N + QStringLiteral(":");
        // A branch without a row reads "n.v.". A result reads like "Nord:3 - Süd:n.v. - ".
        filialen += rs.Eof() ? QStringLiteral("n.v. - ")
                             : vb::CStr(NZ(rs.Fields(vb::Variant("Bestand"))->Value(), vb::Variant(0))) + QStringLiteral(" - ");
      });
    }
    einfuegen(84, filialen);
  } else {
    // With the branch box unchecked, the field says no query was made.
    einfuegen(84, QStringLiteral("keine Abfrage"));
  }
  einfuegen(70, bestand);
  schritt([&] {
    // The last record set is closed only while it is open, which a State other than 0 indicates.
    if (objRsAbfrage->State() != 0) objRsAbfrage->Close();
  });
  return satz;
}

}  // namespace dcom
