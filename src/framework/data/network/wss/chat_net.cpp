#include "framework/data/network/wss/chat_net.h"

#include <QVariant>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/core/utils/platform_code.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/models/app/log_info.h"
#include "framework/platform/fire_and_forget.h"

namespace framework {

namespace {

const QString kRoomHeartbeatType = QStringLiteral("chat_room_heart_beat");

void sendChatLog(const Json& content) {
    Application::emit(
        EventType::sendLog,
        QVariant::fromValue(LogInfo{SlsLevel::info, SlsEvent::chat, json::dump(content)}));
}

struct JoinRequest {
    int tableType = 0;
    int tplId = 0;
    QString data;
    int modeType = 0;
    std::optional<QString> taskId;
    int productLine = 0;
};

NetworkModule::Callback rejoinLater(std::weak_ptr<ChatNet> chatNet, JoinRequest request) {
    return [chatNet = std::move(chatNet), request = std::move(request)] {
        if (const std::shared_ptr<ChatNet> chat = chatNet.lock()) {
            fireAndForget(chat->join(request.tableType, request.tplId, request.data,
                                     request.modeType, request.taskId, request.productLine),
                          QStringLiteral("chat join after reconnect"));
        }
    };
}

}  // namespace

ChatNet::ChatNet(std::shared_ptr<SocketClient> socketClient,
                 std::shared_ptr<SharedPreferenceHelper> preferences,
                 std::chrono::milliseconds roomHeartbeatInterval)
    : _socketClient(std::move(socketClient)), _preferences(std::move(preferences)) {
    _roomHeartbeat.setInterval(roomHeartbeatInterval);
    QObject::connect(&_roomHeartbeat, &QTimer::timeout, &_roomHeartbeat, [this] {
        if (NetworkModule::isClosed()) return;
        fireAndForget(flowAction(kRoomHeartbeatType, QString(), QString()),
                      QStringLiteral("chat room heartbeat"));
    });
}

QCoro::Task<> ChatNet::join(int tableType, int tplId, QString data, int modeType,
                            std::optional<QString> taskId, int productLine) {
    if (NetworkModule::isClosed()) {
        if (NetworkModule::isCrowded()) {
            Application::emit(EventType::toast, QStringLiteral("连接已断开，请先重新连接"));
            co_return;
        }
        Application::emit(EventType::toast, QStringLiteral("服务连接中..."));
        // Named, not temporaries of the co_await expression: g++ 12 can destroy those twice.
        NetworkModule::Callback rejoin = rejoinLater(
            weak_from_this(), JoinRequest{tableType, tplId, data, modeType, taskId, productLine});
        QCoro::Task<> reconnecting = NetworkModule::reconnect(std::move(rejoin));
        co_await std::move(reconnecting);
        co_return;
    }

    const std::optional<QString> token = co_await _preferences->authToken();
    Json body{{"tableType", tableType},
              {"enterType", 1},
              {"modeType", modeType},
              {"productLine", productLine},
              {"institute", ""},
              {"platformCode", PlatformCode::getPlatformCode()},
              {"language", Config::languageType},
              {"tplId", tplId},
              {"chatId", -1}};
    if (taskId) body["taskId"] = *taskId;
    body["data"] = data;
    body["token"] = json::orNull(token);
    _socketClient->sendText(gateway::kChatNode, gateway::kUnassignedNodeIp, gateway::kJoinCmd,
                            json::dump(body));

    // Answers and join data are the subject's own: the log gets their sizes, never their text.
    const Json record{
        {"node", gateway::kChatNode}, {"cmd", gateway::kJoinCmd}, {"tableType", tableType},
        {"modeType", modeType},       {"tplId", tplId},           {"hasTaskId", taskId.has_value()},
        {"dataLength", data.size()}};
    sendChatLog(record);

    // A new join replaces the heartbeat of an earlier room.
    _roomHeartbeat.start();
}

QCoro::Task<> ChatNet::userAction(QString type, QString text, QString data, int nodeId,
                                  int chatId) {
    if (type == QStringLiteral("trigger_back")) Application::emit(EventType::clear_msg);
    const std::optional<QString> token = co_await _preferences->authToken();
    const Json body{{"type", type},     {"text", text},     {"data", data},
                    {"nodeId", nodeId}, {"chatId", chatId}, {"token", json::orNull(token)}};
    _socketClient->sendText(gateway::kChatNode, NetworkModule::chatNodeIP(),
                            gateway::kUserActionCmd, json::dump(body));
    if (!type.contains(QStringLiteral("speech"))) {
        sendChatLog(Json{{"node", gateway::kChatNode},
                         {"cmd", gateway::kUserActionCmd},
                         {"type", type},
                         {"nodeId", nodeId},
                         {"chatId", chatId},
                         {"textLength", text.size()},
                         {"dataLength", data.size()}});
    }
}

QCoro::Task<> ChatNet::resetCursor(int nodeId, int chatId) {
    const std::optional<QString> token = co_await _preferences->authToken();
    const Json body{{"nodeId", nodeId}, {"chatId", chatId}, {"token", json::orNull(token)}};
    _socketClient->sendText(gateway::kChatNode, NetworkModule::chatNodeIP(),
                            gateway::kResetCursorCmd, json::dump(body));
}

QCoro::Task<> ChatNet::flowAction(QString type, QString text, QString data) {
    const std::optional<QString> token = co_await _preferences->authToken();
    const Json body{{"type", type},
                    {"text", text},
                    {"data", data},
                    {"chatId", -1},
                    {"token", json::orNull(token)}};
    _socketClient->sendText(gateway::kChatNode, NetworkModule::chatNodeIP(),
                            gateway::kFlowActionCmd, json::dump(body));
    if (type.contains(QStringLiteral("speech")) || type.contains(QStringLiteral("stream"))) {
        co_return;
    }
    Application::emit(EventType::checkRoomAlive, QString());
    sendChatLog(Json{{"node", gateway::kChatNode},
                     {"cmd", gateway::kFlowActionCmd},
                     {"type", type},
                     {"chatId", -1},
                     {"textLength", text.size()},
                     {"dataLength", data.size()}});
}

QCoro::Task<> ChatNet::leave() {
    const std::optional<QString> token = co_await _preferences->authToken();
    const Json body{{"token", json::orNull(token)}, {"chatId", -1}, {"force", false}};
    _socketClient->sendText(gateway::kChatNode, NetworkModule::chatNodeIP(), gateway::kLeaveCmd,
                            json::dump(body));
    sendChatLog(Json{{"node", gateway::kChatNode}, {"cmd", gateway::kLeaveCmd}});
    _roomHeartbeat.stop();
}

}  // namespace framework
