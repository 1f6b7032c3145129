#pragma once
// A process a program's front (Front.h) started for one client: it serves the factory on the
// front's behalf, and every object it creates counts for that client, whoever asked (the client,
// or a front of the program); any other caller is refused with error 70, and so is a client's
// argument naming an object of another worker of the program.
//
// Two names of its own mark it on the bus: clientName() says which process serves a client, so
// any front (also one started after the first was killed) sends the client's creations there;
// processName() says that a connection is one of the program's processes. It claims both before
// it tells the front its unique bus name on its standard output; when another process serves the
// client already it says "vergeben" instead and is idle at once.
//
// It ends when the client holds nothing any more (after it held something), left the bus, asked
// for nothing within the start grace, or when the bus went away: it gives up clientName() and
// takes no creation from then on, says "ende" on its standard output, so the front sends the
// client's next creation to a new worker, and is idle; a client still on the bus is first given
// lingerTime(), in which its calls on objects it released are answered as such (error
// -2147417848) rather than by the bus. Its calls back into the client have the bound
// callbackTimeout().
//
//   QString client, front;
//   if (automation::Worker::fromArguments(QCoreApplication::arguments(), &client, &front)) {
//     automation::Worker worker(QStringLiteral("Skrivant"), client, front);
//     worker.onClientLost([] { /* thread-safe: ends what runs for the client */ });
//     if (!worker.start()) return 1;
//     QObject::connect(&worker, &automation::Worker::idle, &app, &QCoreApplication::quit);
//   }
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <functional>

class QDBusServiceWatcher;

namespace automation {

class Worker : public QObject {
  Q_OBJECT

 public:
  // The arguments a front starts a worker with.
  static QStringList arguments(const QString& client, const QString& front);
  // Whether `args` (a program's command line, the program first) are a worker's; then `client`
  // and `front` hold the two unique names.
  static bool fromArguments(const QStringList& args, QString* client, QString* front);

  // The bus name of the worker of `project` that serves the unique name `client`
  // ("de.automation.skrivant.k1_57" for ":1.57").
  static QString clientName(const QString& project, const QString& client);
  // The bus name that marks the connection `unique` as a process (front or worker) of `project`
  // ("de.automation.skrivant.p1_58").
  static QString processName(const QString& project, const QString& unique);
  // Whether the connection `unique` is a process of `project`: it owns processName().
  static bool isProcessOf(const QString& project, const QString& unique);

  static constexpr std::chrono::milliseconds lingerTime() { return std::chrono::seconds(1); }

  // A worker of `project` ("Skrivant") for `client`, started by `front`.
  Worker(const QString& project, const QString& client, const QString& front, QObject* parent = nullptr);
  ~Worker() override;

  // `lost` runs on a thread of its own as soon as the client leaves the bus, also while this
  // process's main thread is busy with a call of the client (a long job): it must be thread-safe.
  void onClientLost(std::function<void()> lost);

  // Serves the factory and announces the worker. False, with errorString(), without a session bus.
  bool start();
  QString errorString() const { return m_error; }

 signals:
  void idle();

 private:
  void onExportedCountChanged(int count);
  void end();

  QString m_project;
  QString m_client;
  QString m_front;
  QString m_error;
  QTimer m_grace;
  QTimer m_busCheck;
  QTimer m_linger;
  QDBusServiceWatcher* m_clientWatch = nullptr;
  std::function<void()> m_clientLost;
  QThread m_watchThread;
  bool m_created = false;
  bool m_ended = false;
};

}  // namespace automation
