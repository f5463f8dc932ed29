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

void sendChat(const GatewaySession& session, int cmd, Json payload) {
    payload["chatId"] = PreInquiryScript::kChatId;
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
    session.send(ServerFrame{gateway::kLobbyNode, gateway::kAdvancedChatStatusCmd, 0, 0,
                             gateway::kPayloadJson,
                             framework::json::dumpUtf8(Json{{"statusType", "SESSION_CREATED"},
                                                            {"message", "会话已创建"}})});
    sendChat(session, gateway::kCardMessageCmd,
             {{"eventType", "PRE_INQUIRY_STAGE"},
              {"stage", "CHIEF_COMPLAINT"},
              {"status", "READY"},
              {"riskLevel", "GREEN"},
              {"source", "devserver"},
              {"progress", 10},
              {"revision", ++_revision},
              {"missingSlots", {"主诉", "持续时间"}}});
    sendQuestion(session);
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
              {"source", "devserver"},
              {"revision", ++_revision}});
    Json summary = serverMessage(512);
    summary["content"] = "主诉睡眠差两周，伴情绪低落，无自伤念头。";
    sendChat(session, gateway::kCardMessageCmd, summary);
    Json status = serverMessage(552);
    status["status"] = 3;
    sendChat(session, gateway::kCardMessageCmd, status);
    return true;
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
