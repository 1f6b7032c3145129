#pragma once
// The session-bus face of a program that serves each client from a process of its own (the print
// engine: its one print window and the values a host sets on it are per process, so a host's
// document never carries what another host set).
//
// The front owns the program's bus name and answers de.automation.Factory.CreateObject at
// "/factory". It sends each creation to the worker serving the client, found by its bus name
// (Worker::clientName), so a client's worker started by an earlier front (one that was killed)
// goes on taking its creations. For a client that has none it starts a worker, the same program
// with the arguments Worker::arguments() gives, and has the worker create the object: the answer
// is the worker's reference (its unique name and the object path), so the client talks to its
// worker from then on. The front never waits: it answers a creation when the worker has, and
// with error 429 and the reason when no worker could serve it.
//
// When none of its workers serves any more and no creation waits (or nothing was asked for within
// the start grace), it keeps the bus name for half a second for the next host. Then it gives up
// the name, so the next creation starts a new front by activation, but it still answers what was
// sent to it (a binding may have looked up its unique name just before) for as long again
// and until its workers have ended (NameLinger); then it is idle. It is idle at once when the bus
// went away.
//
//   automation::Front front(QStringLiteral("Skrivant"));
//   if (!front.start()) return 1;
//   QObject::connect(&front, &automation::Front::idle, &app, &QCoreApplication::quit);
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>

namespace automation {

class Front : public QObject {
  Q_OBJECT

 public:
  // Serves the identifiers of `project` ("Skrivant") under busNameFor(project).
  explicit Front(const QString& project, QObject* parent = nullptr);
  ~Front() override;

  // Claims the bus name. False, with errorString(), when there is no session bus or another
  // process owns the name.
  bool start();
  QString busName() const { return m_busName; }
  QString errorString() const { return m_error; }

  // The program a worker runs: this one unless a test says otherwise. The front waits 30 s for
  // its first creation and 30 s for a worker to say that it serves.
  void setWorkerProgram(const QString& program);

 signals:
  void idle();

 private:
  struct Private;
  friend struct Private;
  std::unique_ptr<Private> d;
  QString m_busName;
  QString m_error;
};

}  // namespace automation
