#include "devserver/gateway/data_entry_script.h"

#include <QUuid>

#include "devserver/gateway/biosignal_flow_steps.h"
#include "devserver/gateway/card_flow_script.h"
#include "devserver/gateway/gateway_handlers.h"
#include "devserver/gateway_server.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

namespace {

using framework::Json;
namespace gateway = framework::gateway;

constexpr qint64 kForeignRoomOffset = 1000;

void sendRoomFrame(const GatewaySession& session, int cmd, const Json& message) {
    session.send(ServerFrame{gateway::kChatNode, cmd, kChatNodeIp, 0, gateway::kPayloadJson,
                             framework::json::dumpUtf8(message)});
}

Json roomTableInfo(qint64 chatId, const QString& title) {
    return Json{{"author", {{"id", -1}, {"nickName", "小助手"}}},
                {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                {"type", 11},
                {"chatId", chatId},
                {"widgetId", -1},
                {"nodeId", -1},
                {"title", title.toStdString()}};
}

// An option card of the room; `id` absent when it is null.
Json roomOptionCard(qint64 chatId, const Json& id, const char* text) {
    Json card{{"author", {{"id", -1}, {"nickName", "小助手"}}},
              {"type", 200},
              {"chatId", chatId},
              {"widgetId", 0},
              {"nodeId", 12},
              {"returnable", false},
              {"multiple", false},
              {"options", Json::array({{{"text", text}, {"type", "trigger_next"}}})}};
    if (!id.is_null()) card["id"] = id;
    return card;
}

bool runsElsewhere(qint64 tplId) {
    return tplId == CardFlowScript::kServerQuizId || tplId == CardFlowScript::kLocalQuizId ||
           tplId == CardFlowScript::kMediaQuizId || tplId == biosignal_flow::kQuizId;
}

}  // namespace

bool DataEntryScript::joined(const GatewaySession& session, qint64 chatId, const Json& body) {
    const auto tplId = body.find("tplId");
    const auto data = body.find("data");
    if (tplId == body.end() || !tplId->is_number_integer() || runsElsewhere(tplId->get<qint64>()) ||
        data == body.end() || !data->is_string()) {
        return false;
    }
    const QByteArray text = QByteArray::fromStdString(data->get<std::string>());
    if (!text.startsWith("{nodeId: ") || framework::json::tryParse(text)) return false;
    _owners.insert(chatId, session.accountId);
    sendRoomFrame(session, gateway::kNoPerChatEventCmd, roomTableInfo(chatId, kTitle));
    _questionnaire->runServerQuiz(session, chatId);
    return true;
}

bool DataEntryScript::userAction(const GatewaySession& session, const Json& body) {
    const auto type = body.find("type");
    const auto chat = body.find("chatId");
    if (type == body.end() || *type != kChecksAction.toStdString() || chat == body.end() ||
        !chat->is_number_integer()) {
        return false;
    }
    const qint64 chatId = chat->get<qint64>();
    if (_owners.value(chatId, -1) != session.accountId) return false;
    sendRoomFrame(session, gateway::kNoPerChatEventCmd,
                  roomTableInfo(chatId + kForeignRoomOffset, QStringLiteral("另一个房间")));
    sendRoomFrame(session, gateway::kCardMessageCmd, roomOptionCard(chatId, Json(), "甲"));
    sendRoomFrame(session, gateway::kCardMessageCmd, roomOptionCard(chatId, Json("  "), "乙"));
    sendRoomFrame(session, gateway::kCardMessageCmd, roomOptionCard(chatId, Json(42), "丙"));
    sendRoomFrame(session, gateway::kRoomDestroyedCmd, Json{{"chatId", chatId}});
    _owners.remove(chatId);
    return true;
}

}  // namespace devserver
