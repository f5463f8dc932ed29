#include "framework/platform/private_session_bus.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QStandardPaths>

#include "support/run_task.h"

namespace {

using testing_support::waitUntil;

// A process that has exited, also one nobody reaped yet.
bool gone(uint pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray fields = stat.readAll();
    const qsizetype close = fields.lastIndexOf(')');
    return close < 0 || fields.mid(close + 2, 1) == "Z";
}

// Runs each test without a session bus in the environment, and puts the caller's back.
class PrivateSessionBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        _saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        if (_saved.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", _saved);
    }

private:
    QByteArray _saved;
};

TEST_F(PrivateSessionBusTest, ABusNamedByTheEnvironmentIsUsedAsItIs) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    EXPECT_EQ(framework::PrivateSessionBus::startIfMissing(), nullptr);
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/nonexistent/bus");
}

TEST_F(PrivateSessionBusTest, StoppingEndsTheBusAndTheServicesItActivatedOnly) {
    auto bus = framework::PrivateSessionBus::startIfMissing();
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), bus->address().toUtf8());
    const pid_t daemon = bus->daemonPid();
    ASSERT_FALSE(gone(uint(daemon)));

    const QString name = QStringLiteral("private-session-bus-test");
    uint servicePid = 0;
    {
        QDBusConnection connection = QDBusConnection::connectToBus(bus->address(), name);
        ASSERT_TRUE(connection.isConnected());
        QDBusConnectionInterface* driver = connection.interface();
        // A name this process owns is not a service the bus started.
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.example.PrivateBusTest")));
        // The bus activates a service the way the keyring is reached at start.
        const QStringList activatable = driver->activatableServiceNames().value();
        const QString service = QStringLiteral("org.freedesktop.secrets");
        if (activatable.contains(service) && driver->startService(service).isValid())
            servicePid = driver->servicePid(service).value();
    }
    QDBusConnection::disconnectFromBus(name);

    bus->stop();
    EXPECT_TRUE(gone(uint(daemon))) << "the bus is stopped and reaped";
    if (servicePid == 0) GTEST_SKIP() << "no activatable service to start on this machine";
    EXPECT_NE(servicePid, uint(::getpid()));
    EXPECT_TRUE(waitUntil([&] { return gone(servicePid); })) << "the activated service ends";
}

}  // namespace
