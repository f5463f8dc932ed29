#include "framework/data/network/socket_client.h"

#include <QVariant>
#include <exception>
#include <functional>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/log_redaction.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_frame.h"
#include "framework/data/network/wss/wss_logging.h"

namespace framework {

namespace {

// Shorter command texts are written to the debug log.
constexpr qsizetype kLoggedTextChars = 500;

void logOutgoing(int node, int nodeIp, int cmd, const QString& text) {
    if (cmd == gateway::kGateHeartbeatCmd || cmd == gateway::kChatHeartbeatCmd) {
        bool isNumber = false;
        const qint64 count = text.toLongLong(&isNumber);
        if (isNumber && count % 5 == 0) {
            qCInfo(lcWss).noquote()
                << QStringLiteral(">>>>>>>>>>>>>heartbeat %1 >>>>>>>>>>>>>").arg(text);
        }
        return;
    }
    const QString frame =
        QStringLiteral(">>>>>>>>>>>>>node:%1, nodeIP:%2, cmd:%3, ").arg(node).arg(nodeIp).arg(cmd);
    // The text carries answers, scores and names: its size only, unless debugging.
    qCInfo(lcWss).noquote() << frame + QStringLiteral("%1 chars").arg(text.size());
    if (text.size() < kLoggedTextChars) {
        qCDebug(lcWss).noquote() << frame + QStringLiteral("msg:") + redactSecrets(text);
    }
}

}  // namespace

void SocketClient::connect() {
    if (NetworkModule::isClosed()) NetworkModule::provideWebSocket();
}

void SocketClient::sendText(int node, std::optional<int> nodeIp, int cmd, const QString& text) {
    const int ip = nodeIp.value_or(kDefaultNodeIp);
    if (NetworkModule::isClosed()) {
        const QString line = QStringLiteral(
                                 ">>>>>>>> socket is closed, node:%1, nodeIP:%2, cmd:%3 "
                                 ">>>>>>>>")
                                 .arg(node)
                                 .arg(ip)
                                 .arg(cmd);
        qCWarning(lcWss).noquote() << line;
        return;
    }
    logOutgoing(node, ip, cmd, text);
    try {
        _lastBody = encodeClientFrame(node, ip, cmd, text.toUtf8());
        if (node == gateway::kGateNode) {
            NetworkModule::add(_lastBody);
        } else {
            NetworkModule::addAfterVerify(_lastBody);
        }
    } catch (const std::exception& e) {
        qCWarning(lcWss).noquote() << QStringLiteral("sending cmd %1 failed: %2")
                                          .arg(cmd)
                                          .arg(QString::fromUtf8(e.what()));
        Application::emit(EventType::reconnected,
                          QVariant::fromValue(std::function<void()>([this] { onConnected(); })));
        throw;
    }
}

void SocketClient::onConnected() { NetworkModule::add(_lastBody); }

}  // namespace framework
