#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace devserver {

// One piece of a scripted body: raw bytes sent after a pause.
struct BodySegment {
    int delayMs = 0;
    QByteArray bytes;
};

// How a scripted body ends: the closing chunk, the connection dropped without it, or the
// connection held open with nothing more.
enum class BodyEnd { complete, drop, hang };

// Writes a body as HTTP chunks on a socket whose status line and headers are already out, each
// segment after its pause, then ends it as scripted. Lives as a child of the socket, so a
// client that goes away takes the writer with it.
class ChatStreamWriter : public QObject {
    Q_OBJECT
public:
    static void start(QTcpSocket* socket, QList<BodySegment> segments, BodyEnd end);

private:
    ChatStreamWriter(QTcpSocket* socket, QList<BodySegment> segments, BodyEnd end);
    void writeNext();

    QPointer<QTcpSocket> _socket;
    QList<BodySegment> _segments;
    BodyEnd _end;
    QTimer _timer;
};

}  // namespace devserver
