#include "devserver/gateway/pre_inquiry_script.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include "devserver/gateway/gateway_handlers.h"
#include "devserver/gateway_server.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

namespace {

using framework::Json;
namespace gateway = framework::gateway;

const char* const kQuestions[] = {
    "您好，请问这次主要哪里不舒服？",
    "这种情况持续多久了？",
    "最近睡眠和情绪怎么样？",
};
constexpr int kQuestionCount = static_cast<int>(std::size(kQuestions));

constexpr qint64 kOtherChatId = 78;

void sendChat(const GatewaySession& session, int cmd, Json payload,
              qint64 chatId = PreInquiryScript::kChatId) {
    payload["chatId"] = chatId;
    session.send(ServerFrame{gateway::kChatNode, cmd, kChatNodeIp, 0, gateway::kPayloadJson,
                             framework::json::dumpUtf8(payload)});
}

Json serverMessage(int type) {
    return {{"author", {{"id", 0}}},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
            {"timestamp", QDateTime::currentMSecsSinceEpoch()},
            {"type", type},
            {"returnable", false}};
}

QString stringOf(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

}  // namespace

bool PreInquiryScript::onJoin(const GatewaySession& session, const Json& body) {
    const std::optional<Json> data = framework::json::tryParse(stringOf(body, "data").toUtf8());
    if (!data || !data->is_object() || stringOf(*data, "workbenchContext") != "pre_inquiry") {
        return false;
    }
    _asked = 0;
    sendChat(session, gateway::kNoPerChatEventCmd,
             {{"author", {{"id", 0}}}, {"title", "AI 预问诊（演示）"}});
    sendTableStatus(session, 0);
    const std::string own = "devserver-session-" + std::to_string(++_sessions);
    sendLobbyStatus(
        session,
        {{"statusType", "SESSION_CREATED"}, {"sessionId", own}, {"message", "会话已创建"}});
    // The lobby speaks for every session of the account: another one's cut-off is not this room's.
    sendLobbyStatus(session, {{"statusType", "BLOCKED"},
                              {"sessionId", "devserver-session-other"},
                              {"message", "另一会话已熔断"}});
    sendTableStatus(session, 1);
    const qint64 stageRevision = ++_revision;
    sendChat(session, gateway::kCardMessageCmd,
             {{"eventType", "PRE_INQUIRY_STAGE"},
              {"stage", "CHIEF_COMPLAINT"},
              {"status", "READY"},
              {"riskLevel", "GREEN"},
              {"source", "规则引擎"},
              {"progress", 10},
              {"revision", stageRevision},
              {"missingSlots", {"主诉", "持续时间"}}});
    sendQuestion(session);
    // What the room must see past: a stage of a revision already seen, another room's question
    // and its end; then this room's keep-alive.
    sendChat(session, gateway::kCardMessageCmd,
             {{"eventType", "PRE_INQUIRY_STAGE"}, {"stage", "ENTRY"}, {"revision", stageRevision}});
    sendChat(session, gateway::kCardMessageCmd,
             {{"eventType", "PRE_INQUIRY_QUESTION"}, {"question", "别的会话的问题"}}, kOtherChatId);
    sendChat(session, gateway::kRoomDestroyedCmd, {{"author", {{"id", 0}}}}, kOtherChatId);
    sendChat(session, gateway::kChatHeartbeatCmd, {{"author", {{"id", 0}}}});
    return true;
}

bool PreInquiryScript::onUserAction(const GatewaySession& session, const Json& body) {
    const auto chatId = body.find("chatId");
    if (chatId == body.end() || !chatId->is_number_integer() || chatId->get<qint64>() != kChatId) {
        return false;
    }
    const QString type = stringOf(body, "type");
    if (type == QLatin1String("text_input")) {
        sendQuestion(session);
        if (_asked == 3) {
            // A status the room does not name, then one without a status (taken as 1).
            sendTableStatus(session, 7);
            sendTableStatus(session, std::nullopt);
        }
        return true;
    }
    if (type != QLatin1String("trigger_report") && type != QLatin1String("save")) return false;
    sendChat(session, gateway::kCardMessageCmd,
             {{"eventType", "PRE_INQUIRY_TRIAGE"},
              {"recommendedDepartment", "心理科"},
              {"recommendedTimeframe", "一周内"},
              {"recommendationReason", "睡眠差伴情绪低落两周，建议专科评估。"},
              {"qualityStatus", "通过"},
              {"reviewStatus", "待复核"},
              {"reportId", 9001},
              {"source", "规则引擎"},
              {"revision", ++_revision}});
    Json summary = serverMessage(512);
    summary["content"] = "主诉睡眠差两周，伴情绪低落，无自伤念头。";
    sendChat(session, gateway::kCardMessageCmd, summary);
    sendTableStatus(session, 2);
    sendTableStatus(session, 3);
    return true;
}

void PreInquiryScript::sendTableStatus(const GatewaySession& session,
                                       std::optional<qint64> status) {
    Json message = serverMessage(552);
    if (status) message["status"] = *status;
    // Several statuses can share a millisecond: the revision keeps their order.
    message["revision"] = ++_revision;
    sendChat(session, gateway::kCardMessageCmd, message);
}

void PreInquiryScript::sendLobbyStatus(const GatewaySession& session, const Json& status) {
    session.send(ServerFrame{gateway::kLobbyNode, gateway::kAdvancedChatStatusCmd, 0, 0,
                             gateway::kPayloadJson, framework::json::dumpUtf8(status)});
}

void PreInquiryScript::sendQuestion(const GatewaySession& session) {
    const QString question = _asked < kQuestionCount
                                 ? QString::fromUtf8(kQuestions[_asked])
                                 : QStringLiteral("信息已收集完毕，可以点击“生成报告”。");
    ++_asked;
    sendChat(session, gateway::kCardMessageCmd,
             {{"eventType", "PRE_INQUIRY_QUESTION"},
              {"question", question.toStdString()},
              {"stage", "HISTORY"},
              {"revision", ++_revision}});
    Json text = serverMessage(100);
    text["content"] = question.toStdString();
    sendChat(session, gateway::kCardMessageCmd, text);
}

}  // namespace devserver
