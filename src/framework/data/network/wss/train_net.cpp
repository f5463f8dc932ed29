#include "framework/data/network/wss/train_net.h"

#include "framework/core/json/json.h"
#include "framework/core/utils/platform_code.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/sharedpref/shared_preference_helper.h"

namespace framework {

namespace {

constexpr int kComparisonTableType = 28;
constexpr int kComparisonModeType = 3;

}  // namespace

TrainNet::TrainNet(std::shared_ptr<SocketClient> socketClient,
                   std::shared_ptr<SharedPreferenceHelper> preferences)
    : _socketClient(std::move(socketClient)), _preferences(std::move(preferences)) {}

QCoro::Task<> TrainNet::start(int tplId, QString data) {
    const std::optional<QString> token = co_await _preferences->authToken();
    const Json body{{"tableType", kComparisonTableType},
                    {"enterType", 1},
                    {"modeType", kComparisonModeType},
                    {"platformCode", PlatformCode::getPlatformCode()},
                    {"tplId", tplId},
                    {"data", data},
                    {"token", json::orNull(token)}};
    _socketClient->sendText(gateway::kTrainNode, gateway::kUnassignedNodeIp,
                            gateway::kTrainStartCmd, json::dump(body));
}

}  // namespace framework
