#include "framework/platform/private_session_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSet>
#include <QStringList>
#include <cerrno>
#include <chrono>

#include "framework/core/logging.h"

extern char** environ;

namespace framework {

namespace {

constexpr int kAddressWaitMs = 5000;
constexpr auto kExitWait = std::chrono::seconds(3);

// The first line the daemon prints on `fd`, or nothing within the wait.
QByteArray readAddressLine(int fd) {
    QByteArray line;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, kAddressWaitMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return {};
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return {};
        line.append(buffer, got);
        const qsizetype end = line.indexOf('\n');
        if (end >= 0) return line.left(end).trimmed();
    }
}

bool exitsWithin(pid_t pid, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD)) return true;
        ::usleep(20 * 1000);
    }
    return false;
}

}  // namespace

std::unique_ptr<PrivateSessionBus> PrivateSessionBus::startIfMissing() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The address goes to descriptor 3 of the daemon; dup2 clears close-on-exec there.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
    char program[] = "dbus-daemon";
    char session[] = "--session";
    char noFork[] = "--nofork";
    char noPidFile[] = "--nopidfile";
    char printAddress[] = "--print-address=3";
    char* arguments[] = {program, session, noFork, noPidFile, printAddress, nullptr};
    pid_t daemon = 0;
    const int spawned = posix_spawnp(&daemon, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        return nullptr;
    }
    const QByteArray address = readAddressLine(pipe[0]);
    ::close(pipe[0]);
    if (address.isEmpty()) {
        ::kill(daemon, SIGKILL);
        ::waitpid(daemon, nullptr, 0);
        return nullptr;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return std::unique_ptr<PrivateSessionBus>(
        new PrivateSessionBus(daemon, QString::fromUtf8(address)));
}

PrivateSessionBus::PrivateSessionBus(pid_t daemon, QString address)
    : _daemon(daemon), _address(std::move(address)) {}

PrivateSessionBus::~PrivateSessionBus() { stop(); }

void PrivateSessionBus::stop() {
    if (_daemon <= 0) return;
    const pid_t daemon = std::exchange(_daemon, 0);
    // The services the bus activated: the owners of its activatable names.
    QSet<uint> services;
    if (QCoreApplication::instance()) {
        const QString name = QStringLiteral("private-session-bus-stop");
        {
            QDBusConnection bus = QDBusConnection::connectToBus(_address, name);
            if (QDBusConnectionInterface* driver = bus.isConnected() ? bus.interface() : nullptr) {
                const QStringList activatable = driver->activatableServiceNames().value();
                const QStringList running = driver->registeredServiceNames().value();
                for (const QString& service : activatable) {
                    if (service == QStringLiteral("org.freedesktop.DBus") ||
                        !running.contains(service))
                        continue;
                    if (const uint pid = driver->servicePid(service).value(); pid > 0)
                        services.insert(pid);
                }
            }
        }
        QDBusConnection::disconnectFromBus(name);
    }
    for (const uint pid : services) {
        if (pid != uint(::getpid())) ::kill(pid_t(pid), SIGTERM);
    }
    ::kill(daemon, SIGTERM);
    if (!exitsWithin(daemon, kExitWait)) {
        ::kill(daemon, SIGKILL);
        ::waitpid(daemon, nullptr, 0);
    }
    qCInfo(lcFramework) << "Private session bus stopped with" << services.size() << "services";
}

}  // namespace framework
