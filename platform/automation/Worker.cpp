#include "platform/automation/Worker.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <csignal>
#include <cstdio>

#include "platform/automation/Bridge.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Server.h"

namespace automation {

namespace {

const QString ClientOption = QStringLiteral("--client");
const QString FrontOption = QStringLiteral("--front");

void say(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

// A unique name as an element of a well-known name: ":1.57" gives "1_57".
QString nameElement(const QString& unique) {
  QString element;
  for (const QChar c : unique) {
    if (c == QLatin1Char(':')) continue;
    element += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
  }
  return element;
}

}  // namespace

QStringList Worker::arguments(const QString& client, const QString& front) { return {ClientOption, client, FrontOption, front}; }

bool Worker::fromArguments(const QStringList& args, QString* client, QString* front) {
  const qsizetype c = args.indexOf(ClientOption), f = args.indexOf(FrontOption);
  if (c < 1 || f < 1 || c + 1 >= args.size() || f + 1 >= args.size()) return false;
  *client = args[c + 1];
  *front = args[f + 1];
  // Unique bus names only: a worker serves one connection, never a well-known name.
  return client->startsWith(QLatin1Char(':')) && front->startsWith(QLatin1Char(':'));
}

QString Worker::clientName(const QString& project, const QString& client) {
  return busNameFor(project) + QStringLiteral(".k") + nameElement(client);
}

QString Worker::processName(const QString& project, const QString& unique) {
  return busNameFor(project) + QStringLiteral(".p") + nameElement(unique);
}

bool Worker::isProcessOf(const QString& project, const QString& unique) {
  if (!unique.startsWith(QLatin1Char(':'))) return false;
  const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
  return bus && bus->serviceOwner(processName(project, unique)).value() == unique;
}

Worker::Worker(const QString& project, const QString& client, const QString& front, QObject* parent)
    : QObject(parent), m_project(project), m_client(client), m_front(front) {
  m_grace.setSingleShot(true);
  m_grace.setInterval(std::chrono::seconds(30));
  connect(&m_grace, &QTimer::timeout, this, [this] {
    if (!m_created) end();
  });
  m_busCheck.setInterval(std::chrono::seconds(1));
  connect(&m_busCheck, &QTimer::timeout, this, [this] {
    if (!Bridge::session().connection().isConnected()) end();
  });
  m_linger.setSingleShot(true);
  connect(&m_linger, &QTimer::timeout, this, &Worker::idle);
}

Worker::~Worker() {
  m_watchThread.quit();
  m_watchThread.wait();
}

void Worker::onClientLost(std::function<void()> lost) { m_clientLost = std::move(lost); }

bool Worker::start() {
  Bridge* bridge = sessionBridge(&m_error);
  if (!bridge) return false;
  // A killed front leaves its workers serving: what they say then goes nowhere, and must not end them.
  std::signal(SIGPIPE, SIG_IGN);
  QDBusConnection bus = bridge->connection();
  bridge->serveFactory([](const QString& progId) { return createObject(progId); },
                       [client = m_client, front = m_front, project = m_project](const QString& caller) {
                         return caller == client || caller == front || isProcessOf(project, caller) ? client : QString();
                       });
  // References a host builds from the program's well-known name are ours too.
  bridge->addOwnName(busNameFor(m_project));
  bridge->setForeignProcesses([project = m_project](const QString& busName) { return isProcessOf(project, busName); });
  bridge->setCallTimeout(callbackTimeout());
  connect(bridge, &Bridge::exportedCountChanged, this, &Worker::onExportedCountChanged);

  // A client gone before its first object arrived is watched here; afterwards the bridge
  // releases what it held, which ends the worker as well.
  m_clientWatch = new QDBusServiceWatcher(m_client, bus, QDBusServiceWatcher::WatchForUnregistration, this);
  connect(m_clientWatch, &QDBusServiceWatcher::serviceUnregistered, this, [this] { end(); });
  if (!bus.interface()->isServiceRegistered(m_client).value()) {
    end();
    return true;
  }
  if (!claimBusName(bus, processName(m_project, bus.baseService()), &m_error)) return false;
  if (!claimBusName(bus, clientName(m_project, m_client), &m_error)) {
    // Another process serves the client: a front started it that did not know of this one.
    say(QStringLiteral("vergeben"));
    m_ended = true;
    QMetaObject::invokeMethod(this, &Worker::idle, Qt::QueuedConnection);
    return true;
  }
  if (m_clientLost) {
    // The main thread may be inside a call of the client for a long while; QtDBus delivers the
    // bus's news to a thread of our own meanwhile.
    auto* watch = new QDBusServiceWatcher(m_client, bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(watch, &QDBusServiceWatcher::serviceUnregistered, watch, m_clientLost, Qt::DirectConnection);
    connect(&m_watchThread, &QThread::finished, watch, &QObject::deleteLater);
    watch->moveToThread(&m_watchThread);
    m_watchThread.start();
  }
  m_grace.start();
  m_busCheck.start();
  say(bus.baseService());
  return true;
}

void Worker::onExportedCountChanged(int count) {
  if (count > 0)
    m_created = true;
  else if (m_created)
    end();
}

void Worker::end() {
  if (m_ended) return;
  m_ended = true;
  Bridge& bridge = Bridge::session();
  bridge.closeFactory();
  QDBusConnection bus = bridge.connection();
  const bool connected = bus.isConnected();
  // From here on every front starts a new worker for the client.
  if (connected) bus.interface()->unregisterService(clientName(m_project, m_client));
  say(QStringLiteral("ende"));
  if (connected && bus.interface()->isServiceRegistered(m_client).value())
    m_linger.start(lingerTime());
  else  // queued: a caller of start() connects to idle after it
    QMetaObject::invokeMethod(this, &Worker::idle, Qt::QueuedConnection);
}

}  // namespace automation
