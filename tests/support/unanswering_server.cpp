#include "support/unanswering_server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace testing_support {

UnansweringServer::UnansweringServer() {
    _listener.listen(QHostAddress::LocalHost);
    QObject::connect(&_listener, &QTcpServer::newConnection, &_listener, [this] {
        while (QTcpSocket* socket = _listener.nextPendingConnection()) {
            ++_connections;
            socket->setParent(&_listener);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const bool answered = socket->property("answered").toBool();
                socket->readAll();
                if (!_trickle || answered) return;
                socket->setProperty("answered", true);
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                    "Content-Length: 100000\r\n\r\n");
            });
        }
    });
    QObject::connect(&_drip, &QTimer::timeout, &_listener, [this] {
        for (QTcpSocket* socket : _listener.findChildren<QTcpSocket*>()) {
            if (socket->property("answered").toBool()) socket->write("x");
        }
    });
}

void UnansweringServer::trickle(std::chrono::milliseconds interval) {
    _trickle = true;
    _drip.start(interval);
}

QString UnansweringServer::url(const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(_listener.serverPort());
}

}  // namespace testing_support
