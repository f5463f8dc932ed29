#pragma once

#include <sys/types.h>

#include <QString>
#include <memory>

namespace framework {

// A D-Bus session bus of the application's own, for a start without one. Without
// DBUS_SESSION_BUS_ADDRESS, D-Bus autolaunches a bus (dbus-launch, dbus-daemon, then the
// services it activates, such as the keyring daemon) that outlives the application; this bus
// ends with it instead, and only the processes it started end with it.
class PrivateSessionBus {
public:
    // Starts a bus when the environment names none and dbus-daemon can be run, and names it in
    // DBUS_SESSION_BUS_ADDRESS; otherwise (a bus named, no dbus-daemon, no address within a few
    // seconds) nothing, and D-Bus behaves as before. Call before the first D-Bus use and before
    // any thread starts.
    static std::unique_ptr<PrivateSessionBus> startIfMissing();

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    // stop(), when it was not called.
    ~PrivateSessionBus();

    const QString& address() const { return _address; }
    pid_t daemonPid() const { return _daemon; }

    // Ends the services this bus activated (asked of the bus while a Qt application exists),
    // then the bus, and waits for the bus to exit. Later calls do nothing.
    void stop();

private:
    PrivateSessionBus(pid_t daemon, QString address);

    pid_t _daemon;
    QString _address;
};

}  // namespace framework
