// The report designer on a template, with every value a real job of that kind defines: the
// print-data handler's own, or the document's values with a fixed set of samples.
#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/frmDrucken.h"
#include "foundation/modDebugOutput.h"
#include "foundation/modSkrivant.h"
#include "platform/automation/LateBinding.h"
#include "platform/report/IReportControl.h"
#include "platform/data/Recordset.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrorStyle.h"
#include "platform/vb/Format.h"

namespace {

using automation::callByName;
using automation::CallKind;

struct Beispiel {
  const char16_t* name;
  QString wert;
  int typ = report::kTypeText;
};

// The sample caller variables, in the order the designer has always listed them: recipient,
// delivery address, dates and numbers, subscription, bank.
std::vector<Beispiel> beispielVariablen() {
  const QString heute = vb::CStr(vb::Variant(QDate::currentDate()));
  const QString heuteFormatiert = vb::Format(vb::Variant(QDate::currentDate()), QStringLiteral("dd.mm.yyyy"));
  const QString neunen = QStringLiteral("99999");
  return {
      {u"Empfänger.SuchName", QStringLiteral("MUSTERMANN")},
      {u"Empfänger.Telefon", neunen},
      {u"Empfänger.Fax", neunen},
      {u"Empfänger.Handy", neunen},
      {u"Empfänger.UmsatzSteuerID", neunen},
      {u"Empfänger.Nummer", neunen},
      {u"Empfänger.eMail", QStringLiteral("max.mustermann@example.de")},
      {u"Empfänger.zuHänden", QStringLiteral("-")},
      {u"Empfänger.Titel", QStringLiteral("Dr.")},
      {u"Empfänger.Anrede", QStringLiteral("Herr")},
      {u"Empfänger.Name1", QStringLiteral("Max Mustermann")},
      {u"Empfänger.Name2", QString()},
      {u"Empfänger.Name3", QString()},
      {u"Empfänger.Strasse", QStringLiteral("Musterstraße 4")},
      {u"Empfänger.Ort", QStringLiteral("Musterhausen")},
      {u"Empfänger.PLZ", QStringLiteral("09999")},
      {u"Empfänger.Land", QStringLiteral("D")},
      {u"Liefer.Titel", QStringLiteral("Dipl. Kfm.")},
      {u"Liefer.Suchname", QStringLiteral("MUSTERFRAU")},
      {u"Liefer.Name1", QStringLiteral("Erika Musterfrau")},
      {u"Liefer.Nummer", QStringLiteral("12345")},
      {u"Liefer.Anrede", QStringLiteral("Herr")},
      {u"Liefer.Name2", QStringLiteral("L.Name2")},
      {u"Liefer.Name3", QStringLiteral("L.Name3")},
      {u"Liefer.Strasse", QStringLiteral("Musterweg 3")},
      {u"Liefer.Ort", QStringLiteral("Musterhausen")},
      {u"Liefer.PLZ", QStringLiteral("07272")},
      {u"Liefer.Land", QStringLiteral("D")},
      {u"ErfassungsDatum", heute},
      {u"RechnungsDatum", heute},
      {u"BuchungsDatum", heute},
      {u"Lieferdatum", heute},
      {u"Konto", neunen},
      {u"GegenKonto", neunen},
      {u"AuftragBestNr", QStringLiteral("20051221")},
      {u"RechnungNr", QStringLiteral("20041221")},
      {u"LieferscheinNr", QStringLiteral("LS00023")},
      {u"AngebotNr", QStringLiteral("ANG002")},
      {u"SkontoZiel", QStringLiteral("14")},
      {u"SkontoSatz", QStringLiteral("3")},
      {u"ZahlZiel", QStringLiteral("14")},
      {u"Bestelldatum", heuteFormatiert},
      {u"VorgangsDatum", heuteFormatiert},
      {u"Abo.Nummer", QStringLiteral("ABO10029")},
      {u"Abo.RechnungNr", QStringLiteral("23434")},
      {u"Abo.LieferscheinNr", QStringLiteral("23423")},
      {u"Bankeinzug", QStringLiteral("0"), report::kTypeBoolean},
      {u"Bankkonto", QStringLiteral("123456789")},
      {u"BLZ", QStringLiteral("99999999")},
      {u"Abo.Benachrichtigung", QStringLiteral("Ausgabe von Abo Benachrichtigung")},
  };
}

}  // namespace

// No trap: an error (a handler without one of its members, say) goes to the caller.
void frmDrucken::OpenDesign(const QString& Dateiname, const vb::Variant& BerichtArt) {
  DebugOutput(QStringLiteral("->frmDrucken.OpenDesign"));
  report::IReportControl& ll = LL();
  ll.SetPrinterDefaultsDir(GetFormularPfad());
  const int art = vb::CInt(BerichtArt);
  // The designer works on the file itself; the caller's name stays as it was.
  QString datei = Dateiname;

  if (DruckdatenHandler) {
    QObject& handler = *DruckdatenHandler;
    callByName(handler, QStringLiteral("LL"), CallKind::Set, {vb::Variant(m_LL)});
    callByName(handler, QStringLiteral("DruckVariablenDefinieren"), CallKind::Method);
    callByName(handler, QStringLiteral("DruckFelderDefinieren"), CallKind::Method, {vb::Variant::nothing()});
    ll.DefineReportVariable(QStringLiteral("Exemplar"), QStringLiteral("0"), report::kTypeNumeric);
    ll.DefineReportVariable(QStringLiteral("Falzstrich"), QStringLiteral("1"), report::kTypeBoolean);
    ll.DefineReportField(QStringLiteral("DatenEOF"), QStringLiteral("1"), report::kTypeBoolean);
    const QString titel = vb::CStr(callByName(handler, QStringLiteral("FensterTitelEntwurf"), CallKind::Get));
    // The live preview prints the handler's records as the print does.
    ll.SetDesignPreview([this, datei, art] { EntwurfsVorschau(nullptr, datei, art); });
    ll.DesignLayout(nullptr, titel, art, datei);
  } else {
    // The samples are for the designer only: the caller's variables and the two switches the
    // samples need come back as they were once it has closed, whatever happened, so the next
    // real document prints no sample address or bank account.
    const std::optional<vb::Collection<std::shared_ptr<clsListElement>>> variablenVorher =
        m_Druckvariablen ? std::optional(*m_Druckvariablen) : std::nullopt;
    const bool rabattVorher = m_RabattProPosition;
    const bool falzVorher = FalzstricheDrucken;
    const auto zurueck = qScopeGuard([&] {
      if (variablenVorher) *m_Druckvariablen = *variablenVorher;
      m_RabattProPosition = rabattVorher;
      FalzstricheDrucken = falzVorher;
    });

    EntwurfBerichtArt = static_cast<short>(art);
    let_RabattProPosition(true);
    FalzstricheDrucken = true;
    ll.StartFields();
    ll.StartVariables();
    for (const Beispiel& b : beispielVariablen()) AddDruckvariable(QString::fromUtf16(b.name), b.wert, b.typ);
    DokumentVariablenDefinieren();
    DruckFelderDefinieren(nullptr, false);
    // The live preview prints as the print does: the document's own rows and values where the
    // caller has rows, else the samples with their sample row.
    std::shared_ptr<data::Recordset> zeilen;
    if (objRsPrintInput || !Uebergabedatei().isEmpty()) {
      if (const auto e = vb::ignoreErrors([&] { zeilen = Druckdaten(); if (zeilen->Eof()) zeilen.reset(); })) {
        vb::logTrappedLine(e->description());
        zeilen.reset();
      }
    }
    ll.SetDesignPreview([this, zeilen, variablenVorher, rabattVorher, datei, art] {
      if (!zeilen || !m_Druckvariablen) return EntwurfsVorschau(zeilen, datei, art);
      const auto mitBeispielen = *m_Druckvariablen;
      const bool rabattBeispiel = m_RabattProPosition;
      const auto zurueck = qScopeGuard([&] {
        *m_Druckvariablen = mitBeispielen;
        m_RabattProPosition = rabattBeispiel;
      });
      if (variablenVorher) *m_Druckvariablen = *variablenVorher;
      m_RabattProPosition = rabattVorher;
      EntwurfsVorschau(zeilen, datei, art);
    });
    ll.DesignLayout(nullptr, QStringLiteral("Rechnungsentwurf"), art, datei);
  }
  DebugOutput(QStringLiteral("frmDrucken.OpenDesign->"));
}

void frmDrucken::EntwurfsVorschau(const std::shared_ptr<data::Recordset>& rs, const QString& Formatdatei, int art) {
  // A preview is no job: what a host reads of its last job stays as it was, and a failure shows
  // in the preview (the control's reason) rather than in a message box.
  const auto stand = std::tuple{dblRechnungsbetrag, dblRabattfaehigBetrag, dblRabattBetrag, dblMWSTBetrag,
                                GesamtrabattAbgezogen, strEndBetrag, Seitenzahl, Durchgang, Speicherdatei,
                                m_JobFehler, BildspalteVorhanden, EntwurfBerichtArt};
  const auto zurueck = qScopeGuard([&] {
    std::tie(dblRechnungsbetrag, dblRabattfaehigBetrag, dblRabattBetrag, dblMWSTBetrag, GesamtrabattAbgezogen,
             strEndBetrag, Seitenzahl, Durchgang, Speicherdatei, m_JobFehler, BildspalteVorhanden,
             EntwurfBerichtArt) = stand;
  });
  m_JobFehler = true;
  // The report kind of the form, or else the designer's.
  EntwurfBerichtArt = static_cast<short>(art);

  // One pass into a storage file, as the counting pass makes it.
  const auto durchgang = [&](auto&& vorbereiten, auto&& ausgeben) {
    vorbereiten();
    if (DruckInitialisieren(2, Formatdatei) != report::kOk) return false;
    ausgeben();
    const bool geschrieben = DruckBeenden(2);
    if (geschrieben && Durchgang == 1) Seitenzahl = GetSeitenanzahl();
    QFile::remove(Speicherdatei);
    return geschrieben;
  };
  if (DruckdatenHandler) {
    QObject& handler = *DruckdatenHandler;
    Durchgang = 0;
    durchgang([&] { DatensaetzeVorbereiten(handler); }, [&] { DatensaetzeAusgeben(handler, AktBerichtArt()); });
    return;
  }
  Seitenzahl = 0;
  Summen gezaehlt;
  for (Durchgang = 1; Durchgang <= 2; ++Durchgang) {
    const auto vorbereiten = [&] {
      DurchgangVorbereiten();
      if (rs)
        if (const auto e = vb::ignoreErrors([&] { rs->MoveFirst(); })) vb::logTrappedLine(e->description());
    };
    if (!durchgang(vorbereiten, [&] { DokumentAusgeben(rs, gezaehlt); })) return;
  }
}
