#include "devserver/gateway/gateway_handlers.h"

#include <QHash>
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/gateway/pre_inquiry_script.h"
#include "devserver/logging.h"
#include "framework/core/json/json.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

namespace {

// Commands that carry the session token in their body and only need to be accepted.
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
    // The scripted pre-consultation room of each connection.
    auto preInquiry = std::make_shared<QHash<const QWebSocket*, PreInquiryScript>>();
    gateway.addHandler(
        framework::gateway::kJoinCmd,
        [&server, nextChatId, preInquiry](GatewaySession& session, const ClientFrame& frame) {
            const framework::Json body = commandBody(frame);
            if (!carriesSessionToken(server, session, body)) {
                refuse(session, frame, "no verified session for this token");
                return;
            }
            const framework::Json room{{"chatId", (*nextChatId)++}};
            session.send(ServerFrame{frame.node, framework::gateway::kNodeAssignedCmd, kChatNodeIp,
                                     0, 1, framework::json::dumpUtf8(room)});
            (*preInquiry)[session.socket].onJoin(session, body);
        });

    for (const int cmd : kAcceptedCmds) {
        gateway.addHandler(
            cmd, [&server, cmd, preInquiry](GatewaySession& session, const ClientFrame& frame) {
                const framework::Json body = commandBody(frame);
                if (!carriesSessionToken(server, session, body)) {
                    refuse(session, frame, "no verified session for this token");
                    return;
                }
                if (cmd == framework::gateway::kUserActionCmd) {
                    (*preInquiry)[session.socket].onUserAction(session, body);
                }
            });
    }
}

}  // namespace devserver
