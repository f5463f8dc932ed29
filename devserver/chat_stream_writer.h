#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace devserver {

// Writes server-sent events as HTTP chunks on a socket whose status line and headers are already
// out, one event per tick, then the closing chunk. Lives as a child of the socket, so a client
// that goes away takes the writer with it.
class ChatStreamWriter : public QObject {
    Q_OBJECT
public:
    static void start(QTcpSocket* socket, QList<QByteArray> events, int intervalMs);

private:
    ChatStreamWriter(QTcpSocket* socket, QList<QByteArray> events, int intervalMs);
    void writeNext();

    QPointer<QTcpSocket> _socket;
    QList<QByteArray> _events;
    QTimer _timer;
};

}  // namespace devserver
