#pragma once

#include <QCoroTask>
#include <QTimer>
#include <chrono>
#include <memory>

namespace framework {

class SharedPreferenceHelper;
class SocketClient;

// The gate node (1): verifies the connection with the session token and keeps it alive with a
// heartbeat. A singleton of the service locator.
class GateNet {
public:
    static constexpr std::chrono::milliseconds kHeartbeatInterval{10000};
    // Heartbeat periods without any message from the gateway after which it counts as gone.
    static constexpr int kSilentPeriodsForClose = 2;

    GateNet(std::shared_ptr<SocketClient> socketClient,
            std::shared_ptr<SharedPreferenceHelper> preferences,
            std::chrono::milliseconds heartbeatInterval = kHeartbeatInterval);
    GateNet(const GateNet&) = delete;
    GateNet& operator=(const GateNet&) = delete;

    // Sends the verify command (1001) with the stored account id and token.
    QCoro::Task<> verify();
    // Starts the heartbeat (1002) once for the life of this node; it goes on across reconnects.
    // When kSilentPeriodsForClose periods pass without any message from the gateway, the
    // connection is ended as closed (NetworkModule::onSilent) instead of beating on.
    void startHeartbeat();

    int heartbeatCount() const { return _heartbeatCount; }

private:
    void beat();

    std::shared_ptr<SocketClient> _socketClient;
    std::shared_ptr<SharedPreferenceHelper> _preferences;
    QTimer _heartbeatTimer;
    int _heartbeatCount = 0;
    quint64 _receivedAtLastBeat = 0;
    int _silentPeriods = 0;
    bool _heartbeatStarted = false;
};

}  // namespace framework
