#pragma once
// Creations at a program that ends with its last client, back to back over the session bus as a
// plain D-Bus binding sends them: each object released at once and the next created within
// 15 ms, by two clients in turn, sent to the name (as the client library does) or to its owner
// looked up just before (as python3-dbus does); every 60th once the program has given its name
// up, to the name and to the owner in turn.
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QSet>
#include <QThread>
#include <map>
#include <string>

#include "platform/automation/Bridge.h"
#include "platform/automation/WireValue.h"
#include "tests/support/WaitUntil.h"

namespace testsupport {

// Whether the process runs; one that ended and waits for the bus to reap it does not.
inline bool processRuns(uint pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!pid || !stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = stat.readAll();
  return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

struct CreationRun {
  std::map<std::string, int> errors;  // the bus's errors that answered a creation, by name
  QSet<uint> owners;                  // the processes that owned the name
};

inline CreationRun createWhileEnding(const QString& busName, const QString& progId, int count = 300) {
  const QString otherName = QStringLiteral("zweiter Client");
  const QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, otherName);
  QDBusConnectionInterface& bus = *automation::Bridge::session().connection().interface();
  CreationRun run;
  for (int i = 0; i < count; ++i) {
    QDBusConnection client = i % 2 ? other : automation::Bridge::session().connection();
    bus.startService(busName);
    const QString owner = bus.serviceOwner(busName);
    run.owners << bus.servicePid(busName);
    const bool ending = i % 60 == 59;
    if (ending) waitUntil([&] { return bus.serviceOwner(busName).value() != owner; });
    const bool toOwner = ending ? i / 60 % 2 : i % 3 == 0;
    QDBusMessage call = QDBusMessage::createMethodCall(toOwner ? owner : busName, QStringLiteral("/factory"),
                                                       QStringLiteral("de.automation.Factory"), QStringLiteral("CreateObject"));
    const QDBusMessage reply = client.call(call << progId);
    if (reply.type() != QDBusMessage::ReplyMessage) {
      ++run.errors[reply.errorName().toStdString()];
    } else {
      const auto ref = qdbus_cast<automation::ObjectRef>(reply.arguments().value(0));
      client.send(QDBusMessage::createMethodCall(ref.busName, ref.path.path(), QStringLiteral("de.automation.Object"), QStringLiteral("Release")) << 1u);
    }
    QThread::msleep(i % 16);
  }
  QDBusConnection::disconnectFromBus(otherName);
  return run;
}

}  // namespace testsupport
