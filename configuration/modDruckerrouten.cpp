/*
 * Gives the template manager and the printer panels one way to reach the form tables and one way
 * to read and replace a form's printer routes. Formulardatenbank captures group 4's connection
 * together with an identity string for the database it reaches at that moment. Verbindung checks
 * that identity again before handing the connection out, and andereAls compares it with the
 * handler's current group 4. RoutenLesen and RoutenErsetzen build their WHERE clause with
 * routenDerForm, and every value in it is bound, never pasted into the statement text.
 */
#include "configuration/modDruckerrouten.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>

#include "foundation/clsConnectionHandler.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"
#include "platform/vb/ErrorStyle.h"

namespace configuration {

namespace {
// "WHERE" and the condition of one form's routes of one workstation (its name in any letter
// case, umlauts too), followed by `Rest`; the values it binds go into `werte`.
QString routenDerForm(const data::Connection& con, const QString& RechnerName, short FormNummer, short FormStatus,
                      const QString& Rest, data::Parameters& werte) {
  // caseBlindEquals appends its bound value(s) first, so `werte` matches the placeholders in
  // order: the workstation's name, then FormNummer, then FormStatus. `Rest` is plain statement
  // text and binds nothing.
  const QString rechner = con.dialect().caseBlindEquals(QStringLiteral("RechnerName"), RechnerName, werte);
  werte.insert(werte.end(), {FormNummer, FormStatus});
  return QStringLiteral("WHERE ") + rechner + QStringLiteral(" AND FormNummer=? AND FormStatus=?") + Rest;
}
// The trailing blank keeps the table name apart from the "WHERE" that follows it.
const QString kRouten = QStringLiteral("Auftrag_Formular_Druckerschacht_Neu ");

// The database an open connection reaches: a file by its real path (two paths may name one file),
// a server by its connection text. Empty when closed.
QString kennung(const data::Connection& con) {
  // A closed connection (State 0) has no identity; andereAls treats an empty identity as another
  // database.
  if (con.State() == 0) return {};
  const QSqlDatabase db = con.database();
  // A server is identified by host, user and database name joined with '|'.
  if (!con.isSqlite()) return db.hostName() + u'|' + db.userName() + u'|' + db.databaseName();
  const QFileInfo datei(db.databaseName());
  // A file that exists is named by its canonical path, so a relative path or a link to the same
  // file gives the same identity; otherwise the absolute path is used.
  return datei.exists() ? datei.canonicalFilePath() : datei.absoluteFilePath();
}
}  // namespace

Formulardatenbank::Formulardatenbank(const std::shared_ptr<clsConnectionHandler>& handler)
    : m_verbindung(FormularVerbindung(handler)), m_kennung(kennung(*m_verbindung)) {
  // Removes the password from the name used in messages, in any letter case:
  // "Server=x;PWD=abc;Database=y" becomes "Server=x;Database=y".
  static const QRegularExpression kPasswort(QStringLiteral("(PWD|Password)=[^;]*;?"),
                                            QRegularExpression::CaseInsensitiveOption);
  m_name = m_verbindung->State() == 0 ? QString() : m_verbindung->database().databaseName().remove(kPasswort);
}

std::shared_ptr<data::Connection> Formulardatenbank::Verbindung() const {
  if (!m_verbindung) vb::raise(vb::ErrObjectNotSet);
  // The identity is computed again at each call, so a connection that was closed, or reopened on
  // another database, since the capture fails here.
  if (kennung(*m_verbindung) != m_kennung)
    data::raiseDataError(data::ErrNoConnection,
                         QStringLiteral("Die Verbindung zur Datenbank '%1' wurde inzwischen geschlossen oder auf eine "
                                        "andere Datenbank gerichtet; dort wird nichts gespeichert.")
                             .arg(m_name));
  return m_verbindung;
}

bool Formulardatenbank::andereAls(const std::shared_ptr<clsConnectionHandler>& handler) const {
  std::shared_ptr<data::Connection> jetzt;
  // An error while getting group 4 leaves `jetzt` null, which counts as another database.
  vb::ignoreErrors([&] { jetzt = FormularVerbindung(handler); });
  return !jetzt || !m_verbindung || kennung(*jetzt) != m_kennung || m_kennung.isEmpty();
}

std::shared_ptr<data::Connection> FormularVerbindung(const std::shared_ptr<clsConnectionHandler>& handler) {
  if (!handler) vb::raise(vb::ErrObjectNotSet);
  return handler->SQLGruppe_Connection(4);
}

std::shared_ptr<data::Recordset> RoutenLesen(const std::shared_ptr<data::Connection>& con, const QString& RechnerName,
                                             short FormNummer, short FormStatus, const QString& Rest) {
  data::Parameters werte;
  const QString wo = routenDerForm(*con, RechnerName, FormNummer, FormStatus, Rest, werte);
  auto rs = std::make_shared<data::Recordset>();
  rs->Open(QStringLiteral("SELECT * FROM ") + kRouten + wo, vb::Variant(con), data::adOpenForwardOnly,
           data::adLockReadOnly, data::adCmdUnspecified, werte);
  return rs;
}

void RoutenErsetzen(const std::shared_ptr<data::Connection>& con, const QString& RechnerName, short FormNummer,
                    short FormStatus, const QString& Bedingung,
                    const std::function<void(data::Recordset&)>& Schreiben) {
  // The delete and the writes share one transaction, so a failure anywhere restores the old
  // routes.
  con->BeginTrans();
  try {
    data::Parameters form;
    con->Execute(QStringLiteral("DELETE FROM ") + kRouten + routenDerForm(*con, RechnerName, FormNummer, FormStatus, Bedingung, form),
                 form);
    // Each statement gets its own value list, because routenDerForm appends to the list it is
    // given.
    data::Parameters wieder;
    const QString wo = routenDerForm(*con, RechnerName, FormNummer, FormStatus,
                                     Bedingung + QStringLiteral(" ORDER BY VonExemplar, VonSeite"), wieder);
    data::Recordset rs;
    // After the delete this select finds none of the form's routes in the transaction, so the
    // record set starts empty for Schreiben to add to.
    rs.Open(QStringLiteral("SELECT * FROM ") + kRouten + wo, vb::Variant(con), data::adOpenDynamic, data::adLockOptimistic,
            data::adCmdUnspecified, wieder);
    Schreiben(rs);
    rs.Close();
    con->CommitTrans();
  } catch (...) {
    // A rollback error is ignored so that the error that caused it is the one rethrown.
    vb::ignoreErrors([&] { con->RollbackTrans(); });
    throw;
  }
}

}  // namespace configuration
