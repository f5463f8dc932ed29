#include "devserver/gateway/gateway_handlers.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/gateway/card_flow_script.h"
#include "devserver/gateway/data_entry_script.h"
#include "devserver/gateway/dialogue_flow_script.h"
#include "devserver/gateway/pre_inquiry_script.h"
#include "devserver/gateway/scoring_trigger.h"
#include "devserver/gateway/training_script.h"
#include "devserver/logging.h"
#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

namespace {

// Commands that carry the session token in their body and only need to be accepted; user
// actions also drive the scripted card conversations.
constexpr int kAcceptedCmds[] = {framework::gateway::kUserActionCmd,
                                 framework::gateway::kResetCursorCmd,
                                 framework::gateway::kFlowActionCmd, framework::gateway::kLeaveCmd,
                                 framework::gateway::kTrainStartCmd};

framework::Json commandBody(const ClientFrame& frame) {
    std::optional<framework::Json> body = framework::json::tryParse(frame.payload);
    return body && body->is_object() ? *body : framework::Json::object();
}

QString tokenOf(const framework::Json& body) {
    const auto it = body.find("token");
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

void refuse(GatewaySession& session, const ClientFrame& frame, const char* why) {
    qCInfo(lcDevServer) << "gateway refused command" << frame.cmd << "-" << why;
    session.send(ServerFrame{frame.node, frame.cmd, frame.nodeIp, kGatewayRefused});
}

// True when the body's token belongs to the account that verified this connection.
bool carriesSessionToken(DevServer& server, const GatewaySession& session,
                         const framework::Json& body) {
    if (!session.verified) return false;
    const std::optional<qint64> account = server.database().accountForToken(tokenOf(body));
    return account && *account == session.accountId;
}

void onVerify(DevServer& server, GatewaySession& session, const ClientFrame& frame) {
    const framework::Json body = commandBody(frame);
    const std::optional<qint64> account = server.database().accountForToken(tokenOf(body));
    const auto userId = body.find("userId");
    if (!account || userId == body.end() || !userId->is_number_integer() ||
        userId->get<qint64>() != *account) {
        session.verified = false;
        session.accountId = -1;
        refuse(session, frame, "the token was not issued to this account");
        return;
    }
    session.verified = true;
    session.accountId = *account;
    session.send(ServerFrame{framework::gateway::kGateNode, framework::gateway::kVerifyCmd, 0, 0, 1,
                             QByteArray("{}")});
}

// The stand-in's recognition: a fixed transcript, one word more per second of audio received
// begun (16-bit, 16 kHz, mono), final at the end of the session.
const QStringList& demoTranscript() {
    static const QStringList words{"今天", "我",   "感觉", "还",   "不错，", "睡眠",
                                   "也",   "比较", "好，", "就是", "有点",   "累。"};
    return words;
}

struct AsrSession {
    qint64 audioBytes = 0;
};

QString asrText(const AsrSession& asr) {
    constexpr qint64 kBytesPerSecond = 16000 * 2;
    if (asr.audioBytes <= 0) return {};
    const qsizetype words = std::min<qsizetype>(
        demoTranscript().size(), (asr.audioBytes + kBytesPerSecond - 1) / kBytesPerSecond);
    return demoTranscript().mid(0, words).join(QString());
}

void sendAsrResult(GatewaySession& session, const QString& id, bool isStop, const QString& recent) {
    const framework::Json result{{"type", framework::gateway::kAsrResultCmd},
                                 {"id", id.toStdString()},
                                 {"isStop", isStop},
                                 {"recentContent", recent.toStdString()},
                                 {"tempContent", ""}};
    session.send(ServerFrame{framework::gateway::kLobbyNode, framework::gateway::kAsrResultCmd, 0,
                             0, 1, framework::json::dumpUtf8(result)});
}

QString asrId(const framework::Json& body) {
    const auto it = body.find("id");
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                               : QString();
}

}  // namespace

void registerGatewayHandlers(DevServer& server) {
    GatewayServer& gateway = server.gateway();
    gateway.addHandler(framework::gateway::kVerifyCmd,
                       [&server](GatewaySession& session, const ClientFrame& frame) {
                           onVerify(server, session, frame);
                       });
    gateway.addHandler(framework::gateway::kGateHeartbeatCmd, [](GatewaySession& session,
                                                                 const ClientFrame& frame) {
        session.send(ServerFrame{framework::gateway::kGateNode,
                                 framework::gateway::kGateHeartbeatCmd, 0, 0, 1, frame.payload});
    });

    auto nextChatId = std::make_shared<qint64>(1);
    auto script = std::make_shared<CardFlowScript>(server.settings());
    // The scripted pre-consultation room of each connection.
    auto preInquiry = std::make_shared<QHash<const QWebSocket*, PreInquiryScript>>();
    // The clinical review's dialogue and model rooms of each connection.
    auto dialogue = std::make_shared<QHash<const QWebSocket*, DialogueFlowScript>>();
    auto dataEntry = std::make_shared<DataEntryScript>(script);
    gateway.addHandler(
        framework::gateway::kJoinCmd,
        [&server, nextChatId, script, preInquiry, dialogue, dataEntry](GatewaySession& session,
                                                                       const ClientFrame& frame) {
            const framework::Json body = commandBody(frame);
            if (!carriesSessionToken(server, session, body)) {
                refuse(session, frame, "no verified session for this token");
                return;
            }
            const qint64 chatId = (*nextChatId)++;
            const framework::Json room{{"chatId", chatId}};
            session.send(ServerFrame{frame.node, framework::gateway::kNodeAssignedCmd, kChatNodeIp,
                                     0, 1, framework::json::dumpUtf8(room)});
            if ((*preInquiry)[session.socket].onJoin(session, body)) return;
            if ((*dialogue)[session.socket].onJoin(session, body, chatId)) return;
            if (dataEntry->joined(session, chatId, body)) return;
            const auto tplId = body.find("tplId");
            if (tplId != body.end() && tplId->is_number_integer())
                script->joined(session, chatId, tplId->get<qint64>());
        });

    for (const int cmd : kAcceptedCmds) {
        gateway.addHandler(cmd, [&server, cmd, script, preInquiry, dialogue, dataEntry](
                                    GatewaySession& session, const ClientFrame& frame) {
            const framework::Json body = commandBody(frame);
            if (!carriesSessionToken(server, session, body)) {
                refuse(session, frame, "no verified session for this token");
                return;
            }
            if (cmd == framework::gateway::kTrainStartCmd) {
                answerTrainingStart(session, body);
                return;
            }
            if (cmd == framework::gateway::kUserActionCmd &&
                answerTriggerRecording(server, session, body)) {
                return;
            }
            if (cmd == framework::gateway::kUserActionCmd &&
                !(*preInquiry)[session.socket].onUserAction(session, body) &&
                !(*dialogue)[session.socket].onUserAction(session, body) &&
                !dataEntry->userAction(session, body)) {
                script->userAction(session, body);
            }
            if (cmd == framework::gateway::kFlowActionCmd) script->flowAction(session, body);
        });
    }

    // Recognition sessions by connection and session id.
    auto asr = std::make_shared<QHash<QPair<QWebSocket*, QString>, AsrSession>>();
    const auto accepted = [&server](GatewaySession& session, const ClientFrame& frame,
                                    framework::Json& body) {
        body = commandBody(frame);
        if (carriesSessionToken(server, session, body) && !asrId(body).isEmpty()) return true;
        refuse(session, frame, "no verified session for this token");
        return false;
    };
    gateway.addHandler(framework::gateway::kAsrStartCmd,
                       [asr, accepted](GatewaySession& session, const ClientFrame& frame) {
                           framework::Json body;
                           if (!accepted(session, frame, body)) return;
                           asr->insert({session.socket, asrId(body)}, AsrSession{});
                       });
    gateway.addHandler(framework::gateway::kAsrFrameCmd, [asr, accepted](GatewaySession& session,
                                                                         const ClientFrame& frame) {
        framework::Json body;
        if (!accepted(session, frame, body)) return;
        const QString id = asrId(body);
        const auto it = asr->find({session.socket, id});
        const auto audio = body.find("audio");
        if (it == asr->end() || audio == body.end() || !audio->is_string()) return;
        const QString before = asrText(*it);
        it->audioBytes +=
            QByteArray::fromBase64(QByteArray::fromStdString(audio->get<std::string>())).size();
        const QString now = asrText(*it);
        if (now != before) sendAsrResult(session, id, false, now);
    });
    gateway.addHandler(framework::gateway::kAsrEndCmd,
                       [asr, accepted](GatewaySession& session, const ClientFrame& frame) {
                           framework::Json body;
                           if (!accepted(session, frame, body)) return;
                           const QString id = asrId(body);
                           const AsrSession done = asr->take({session.socket, id});
                           sendAsrResult(session, id, true, asrText(done));
                       });
}

}  // namespace devserver
