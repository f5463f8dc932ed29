#include "devserver/gateway_server.h"

#include <QWebSocket>

#include "devserver/logging.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

void GatewaySession::send(const ServerFrame& frame) const {
    if (socket) socket->sendBinaryMessage(encodeServerFrame(frame));
}

GatewayServer::GatewayServer(QObject* parent)
    : QObject(parent),
      _server(QStringLiteral("workstation-devserver"), QWebSocketServer::NonSecureMode) {
    connect(&_server, &QWebSocketServer::newConnection, this, &GatewayServer::onNewConnection);
}

GatewayServer::~GatewayServer() { closeConnections(); }

quint16 GatewayServer::listen(quint16 port) {
    if (!_server.listen(QHostAddress::LocalHost, port)) return 0;
    _port = _server.serverPort();
    return _port;
}

void GatewayServer::stopListening() {
    _server.close();
    closeConnections();
}

bool GatewayServer::listenAgain() {
    return _port != 0 && _server.listen(QHostAddress::LocalHost, _port);
}

void GatewayServer::onNewConnection() {
    while (QWebSocket* socket = _server.nextPendingConnection()) {
        socket->setParent(this);
        _sessions.insert(socket, GatewaySession{socket});
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray& message) { onBinaryMessage(socket, message); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            _sessions.remove(socket);
            socket->deleteLater();
        });
        _sessions[socket].send(ServerFrame{framework::gateway::kGateNode,
                                           framework::gateway::kGreetingCmd,
                                           framework::gateway::kUnassignedNodeIp, 0,
                                           framework::gateway::kPayloadJson, QByteArray("{}")});
        Q_EMIT connected();
    }
}

void GatewayServer::onBinaryMessage(QWebSocket* socket, const QByteArray& message) {
    const std::optional<ClientFrame> frame = decodeClientFrame(message);
    if (!frame) {
        qCWarning(lcDevServer) << "dropped a malformed gateway frame of" << message.size()
                               << "bytes";
        return;
    }
    _received.append(*frame);
    Q_EMIT frameReceived(*frame);
    auto session = _sessions.find(socket);
    auto handler = _handlers.constFind(frame->cmd);
    if (session != _sessions.end() && handler != _handlers.constEnd()) {
        (*handler)(*session, *frame);
    }
}

void GatewayServer::pushFrame(const ServerFrame& frame) {
    for (const GatewaySession& session : std::as_const(_sessions)) session.send(frame);
}

void GatewayServer::closeConnections() {
    const auto sockets = _sessions.keys();
    _sessions.clear();
    for (QWebSocket* socket : sockets) {
        socket->close();
        socket->deleteLater();
    }
}

}  // namespace devserver
