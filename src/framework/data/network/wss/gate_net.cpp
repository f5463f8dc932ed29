#include "framework/data/network/wss/gate_net.h"

#include <QVariant>
#include <exception>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/core/utils/platform_code.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/wss/wss_logging.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/models/app/log_info.h"

namespace framework {

GateNet::GateNet(std::shared_ptr<SocketClient> socketClient,
                 std::shared_ptr<SharedPreferenceHelper> preferences,
                 std::chrono::milliseconds heartbeatInterval)
    : _socketClient(std::move(socketClient)), _preferences(std::move(preferences)) {
    _heartbeatTimer.setInterval(heartbeatInterval);
    QObject::connect(&_heartbeatTimer, &QTimer::timeout, &_heartbeatTimer, [this] {
        if (NetworkModule::isClosed()) {
            _silentPeriods = 0;
            return;
        }
        const quint64 received = NetworkModule::framesReceived();
        if (received != _receivedAtLastBeat) {
            _receivedAtLastBeat = received;
            _silentPeriods = 0;
        } else if (++_silentPeriods >= kSilentPeriodsForClose) {
            _silentPeriods = 0;
            NetworkModule::onSilent();
            return;
        }
        ++_heartbeatCount;
        beat();
    });
}

QCoro::Task<> GateNet::verify() {
    // Held here so the command still goes out when the node is dropped meanwhile.
    const std::shared_ptr<SocketClient> socketClient = _socketClient;
    const std::shared_ptr<SharedPreferenceHelper> preferences = _preferences;
    const qint64 userId = co_await preferences->userId();
    const std::optional<QString> token = co_await preferences->authToken();
    const Json body{{"userId", userId},
                    {"token", json::orNull(token)},
                    {"platform", PlatformCode::getPlatform()},
                    {"appCode", Config::appCode},
                    {"appId", Config::appId}};
    socketClient->sendText(gateway::kGateNode, gateway::kUnassignedNodeIp, gateway::kVerifyCmd,
                           json::dump(body));
    const Json record{{"node", gateway::kGateNode}, {"cmd", gateway::kVerifyCmd},
                      {"userId", userId},           {"platform", PlatformCode::getPlatform()},
                      {"appCode", Config::appCode}, {"appId", Config::appId}};
    Application::emit(EventType::sendLog, QVariant::fromValue(LogInfo{
                                              SlsLevel::info, SlsEvent::gate, json::dump(record)}));
}

void GateNet::startHeartbeat() {
    if (NetworkModule::isClosed() || _heartbeatStarted) return;
    _heartbeatStarted = true;
    beat();
    _heartbeatTimer.start();
}

void GateNet::beat() {
    try {
        _socketClient->sendText(gateway::kGateNode, gateway::kUnassignedNodeIp,
                                gateway::kGateHeartbeatCmd, QString::number(_heartbeatCount));
    } catch (const std::exception& e) {
        qCWarning(lcWss).noquote()
            << QStringLiteral("gate heartbeat (non-fatal): %1").arg(QString::fromUtf8(e.what()));
    }
}

}  // namespace framework
