/*
 * Talks to RealtimeKit over the system D-Bus with blocking calls. A shared helper sends one method
 * call and treats no bus, a timeout and an error reply alike as no answer. The limits are read as
 * two properties through org.freedesktop.DBus.Properties.Get, and a thread is made real-time with
 * MakeThreadRealtime.
 */
#include "platform/realtime/RealtimeKitBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

const QString Service = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString ObjectPath = QStringLiteral("/org/freedesktop/RealtimeKit1");
// A bus that does not answer within this leaves the thread at normal priority.
constexpr int TimeoutMilliseconds = 1000;

std::optional<QDBusMessage> call(const QString& interface, const QString& method, const QList<QVariant>& arguments)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage message = QDBusMessage::createMethodCall(Service, ObjectPath, interface, method);
    message.setArguments(arguments);
    // QDBus::Block waits without running an event loop, so the calling thread stalls for up to the
    // timeout.
    const QDBusMessage reply = bus.call(message, QDBus::Block, TimeoutMilliseconds);
    // Error replies and timeouts do not come back as ReplyMessage, so both become nullopt.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

std::optional<QVariant> property(const QString& name)
{
    const std::optional<QDBusMessage> reply =
        call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {Service, name});
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    // Get returns the value wrapped in a D-Bus variant; unwrapping it gives the QVariant inside.
    return qvariant_cast<QDBusVariant>(reply->arguments().constFirst()).variant();
}

} // namespace

std::optional<RealtimeKitLimits> readRealtimeKitLimits()
{
    const std::optional<QVariant> priority = property(QStringLiteral("MaxRealtimePriority"));
    if (!priority)
        return std::nullopt;
    const std::optional<QVariant> microseconds = property(QStringLiteral("RTTimeUSecMax"));
    if (!microseconds)
        return std::nullopt;
    bool priorityRead = false;
    bool microsecondsRead = false;
    // Both values must convert: a property of the wrong type fails the whole read rather than give
    // a zero limit.
    RealtimeKitLimits limits{priority->toInt(&priorityRead), microseconds->toLongLong(&microsecondsRead)};
    if (!priorityRead || !microsecondsRead)
        return std::nullopt;
    return limits;
}

bool askRealtimeKitForThread(std::int64_t threadId, int priority)
{
    // MakeThreadRealtime takes the thread id as an unsigned 64-bit value and the priority as an
    // unsigned 32-bit one, hence the casts. Only whether a reply came back counts as success.
    return call(Service, QStringLiteral("MakeThreadRealtime"),
                {QVariant::fromValue(static_cast<qulonglong>(threadId)), QVariant::fromValue(static_cast<uint>(priority))})
        .has_value();
}
