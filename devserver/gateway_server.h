#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QWebSocketServer>
#include <functional>

#include "devserver/gateway_frames.h"

class QWebSocket;

namespace devserver {

// One open gateway connection.
struct GatewaySession {
    QWebSocket* socket = nullptr;
    bool verified = false;
    qint64 accountId = -1;

    void send(const ServerFrame& frame) const;
};

// The gateway side of the stand-in: greets each connection on the gate node, decodes client
// frames (a malformed one is logged and dropped), hands them to the handler of their command and
// lets tests push frames or close every connection.
class GatewayServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(GatewaySession&, const ClientFrame&)>;

    explicit GatewayServer(QObject* parent = nullptr);
    ~GatewayServer() override;

    quint16 listen(quint16 port);
    quint16 port() const { return _port; }

    void addHandler(int cmd, Handler handler) { _handlers.insert(cmd, std::move(handler)); }
    void pushFrame(const ServerFrame& frame);
    void closeConnections();
    // A gateway going down: closes every connection and refuses new ones until listenAgain()
    // takes the same port back (false when it cannot).
    void stopListening();
    bool listenAgain();
    int connectionCount() const { return static_cast<int>(_sessions.size()); }
    QList<ClientFrame> receivedFrames() const { return _received; }
    void clearReceivedFrames() { _received.clear(); }

Q_SIGNALS:
    void connected();
    void frameReceived(const devserver::ClientFrame& frame);

private:
    void onNewConnection();
    void onBinaryMessage(QWebSocket* socket, const QByteArray& message);

    QWebSocketServer _server;
    quint16 _port = 0;
    QHash<QWebSocket*, GatewaySession> _sessions;
    QHash<int, Handler> _handlers;
    QList<ClientFrame> _received;
};

}  // namespace devserver
