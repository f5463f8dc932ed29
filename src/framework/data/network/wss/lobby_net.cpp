#include "framework/data/network/wss/lobby_net.h"

#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/sharedpref/shared_preference_helper.h"

namespace framework {

LobbyNet::LobbyNet(std::shared_ptr<SocketClient> socketClient,
                   std::shared_ptr<SharedPreferenceHelper> preferences)
    : _socketClient(std::move(socketClient)), _preferences(std::move(preferences)) {}

QCoro::Task<> LobbyNet::startAsr(QString id) {
    co_await send(gateway::kAsrStartCmd, std::move(id), std::nullopt);
}

QCoro::Task<> LobbyNet::sendAsrFrame(QString id, QString audioBase64) {
    co_await send(gateway::kAsrFrameCmd, std::move(id), std::move(audioBase64));
}

QCoro::Task<> LobbyNet::endAsr(QString id) {
    co_await send(gateway::kAsrEndCmd, std::move(id), std::nullopt);
}

QCoro::Task<> LobbyNet::send(int cmd, QString id, std::optional<QString> audio) {
    const std::optional<QString> token = co_await _preferences->authToken();
    Json body{{"id", id.toStdString()}};
    if (audio) body["audio"] = audio->toStdString();
    body["token"] = json::orNull(token);
    _socketClient->sendText(gateway::kLobbyNode, gateway::kUnassignedNodeIp, cmd, json::dump(body));
}

}  // namespace framework
