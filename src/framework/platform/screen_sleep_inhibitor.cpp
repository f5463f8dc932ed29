#include "framework/platform/screen_sleep_inhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace framework {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

}  // namespace

ScreenSleepInhibitor::ScreenSleepInhibitor(QString reason, QObject* parent)
    : QObject(parent), _reason(std::move(reason)) {}

ScreenSleepInhibitor::~ScreenSleepInhibitor() { release(); }

void ScreenSleepInhibitor::hold() {
    _wanted = true;
    if (_cookie || _pending) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage inhibit = call(QStringLiteral("Inhibit"));
    inhibit << QCoreApplication::applicationName() << _reason;
    _pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(inhibit), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                _pending = false;
                const QDBusPendingReply<quint32> reply = *done;
                if (reply.isError()) return;  // no screen saver service answers
                if (_wanted) {
                    _cookie = reply.value();
                } else {
                    uninhibit(reply.value());
                }
            });
}

void ScreenSleepInhibitor::release() {
    _wanted = false;
    if (const auto cookie = std::exchange(_cookie, std::nullopt)) uninhibit(*cookie);
}

void ScreenSleepInhibitor::uninhibit(quint32 cookie) {
    QDBusMessage message = call(QStringLiteral("UnInhibit"));
    message << cookie;
    QDBusConnection::sessionBus().asyncCall(message);
}

}  // namespace framework
