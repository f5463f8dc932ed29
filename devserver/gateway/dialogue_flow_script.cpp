#include "devserver/gateway/dialogue_flow_script.h"

#include <QDateTime>
#include <QUuid>
#include <cmath>

#include "devserver/gateway/gateway_handlers.h"
#include "devserver/gateway_server.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

namespace {

using framework::Json;
namespace gateway = framework::gateway;

Json dialogueMessage(int type) {
    return {{"author", {{"id", 0}}},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
            {"timestamp", QDateTime::currentMSecsSinceEpoch()},
            {"type", type},
            {"returnable", false}};
}

QString flowTextOf(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

qint64 flowIntOf(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<qint64>() : -1;
}

Json flowTurn(const char* role, const QString& content) {
    return {{"role", role}, {"content", content.toStdString()}, {"reason", ""}, {"mark", ""}};
}

bool flowPlainPrompt() { return qEnvironmentVariable("DEVSERVER_DIALOGUE_PLAIN_PROMPT") == "1"; }

}  // namespace

void DialogueFlowScript::send(const GatewaySession& session, Json payload, int cmd) const {
    payload["chatId"] = _chatId;
    session.send(ServerFrame{gateway::kChatNode, cmd, kChatNodeIp, 0, gateway::kPayloadJson,
                             framework::json::dumpUtf8(payload)});
}

bool DialogueFlowScript::onJoin(const GatewaySession& session, const Json& body, qint64 chatId) {
    const qint64 room = flowIntOf(body, "tableType");
    if (room != kDialogueRoom && room != kModelRoom) {
        _room = 0;
        return false;
    }
    _room = room;
    _chatId = chatId;
    _selections = 0;
    Json info = dialogueMessage(123);
    info["title"] = room == kDialogueRoom ? "话轮生成（演示）" : "模型对话（演示）";
    info["chatId"] = chatId;
    session.send(ServerFrame{gateway::kChatNode, gateway::kNoPerChatEventCmd, kChatNodeIp, 0,
                             gateway::kPayloadJson, framework::json::dumpUtf8(info)});
    Json models = dialogueMessage(220);
    models["model"] = "m-b";
    models["models"] = Json::array({"m-a", "m-b"});
    send(session, std::move(models));
    if (room == kDialogueRoom) {
        Json prompts = dialogueMessage(514);
        prompts["tableName"] = "dwd_record_inquiry";
        prompts["systemPrompt"] = flowPlainPrompt()
                                      ? "你是一名精神科医生，请根据病历片段生成问诊对话。"
                                      : "你是一名精神科医生。患者{age}岁，{gender}性。"
                                        "请根据病历片段生成问诊对话，注意{age}岁患者的表达习惯。";
        prompts["userPrompt"] = "病历片段：{text}";
        prompts["assistantPrompt"] = "医生与患者的对话";
        send(session, std::move(prompts));
    } else {
        // The model room asks for a typed question, which opens the view's input bar.
        Json input = dialogueMessage(203);
        input["info"] = {{"text", "请输入问题"},
                         {"nodeId", 1},
                         {"nodeType", 201},
                         {"inputType", 1},
                         {"placeholder", "请输入问题"},
                         {"supports", Json::array({1})}};
        input["revert"] = true;
        send(session, std::move(input));
    }
    return true;
}

bool DialogueFlowScript::onUserAction(const GatewaySession& session, const Json& body) {
    if (_room == 0) return false;
    const QString type = flowTextOf(body, "type");
    const QString text = flowTextOf(body, "text");
    if (_room == kModelRoom) {
        if (type != QLatin1String("text_input") && type != QLatin1String("text")) {
            _recorded.append(type + QStringLiteral(": ") + text);
            return true;
        }
        // No echo of the question: the view shows the user's own text as it sends it.
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        const QStringList pieces = {QStringLiteral("您好，"), QStringLiteral("关于「") + text,
                                    QStringLiteral("」，建议结合病历进一步评估。")};
        for (int i = 0; i < pieces.size(); ++i) {
            Json piece = dialogueMessage(132);
            piece["id"] = id;
            piece["content"] = pieces[i].toStdString();
            piece["isStart"] = i == 0;
            piece["isStop"] = i + 1 == pieces.size();
            send(session, std::move(piece), gateway::kStreamTextCmd);
        }
        return true;
    }
    if (type == QLatin1String("text_selection")) {
        Json edit = dialogueMessage(516);
        edit["messages"] =
            ++_selections % 3 == 0
                ? Json::array()
                : Json::array({flowTurn("system", QStringLiteral("按片段生成")),
                               flowTurn("user", QStringLiteral("医生，我") + text),
                               flowTurn("assistant", QStringLiteral("这种情况持续多久了？"))});
        send(session, std::move(edit));
        return true;
    }
    if (type == QLatin1String("temperature_update")) {
        bool number = false;
        const double value = text.toDouble(&number);
        if (!number || !std::isfinite(value) || value < 0 || value > 2) {
            Json error = dialogueMessage(100);
            error["content"] = "温度无效：请输入 0-2 之间的数字";
            send(session, std::move(error));
            return true;
        }
    }
    _recorded.append(type + QStringLiteral(": ") + text);
    return true;
}

}  // namespace devserver
