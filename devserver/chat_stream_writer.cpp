#include "devserver/chat_stream_writer.h"

namespace devserver {

void ChatStreamWriter::start(QTcpSocket* socket, QList<QByteArray> events, int intervalMs) {
    new ChatStreamWriter(socket, std::move(events), intervalMs);
}

ChatStreamWriter::ChatStreamWriter(QTcpSocket* socket, QList<QByteArray> events, int intervalMs)
    : QObject(socket), _socket(socket), _events(std::move(events)) {
    _timer.setInterval(intervalMs);
    connect(&_timer, &QTimer::timeout, this, &ChatStreamWriter::writeNext);
    _timer.start();
}

void ChatStreamWriter::writeNext() {
    if (!_socket) return;
    if (_events.isEmpty()) {
        _timer.stop();
        _socket->write("0\r\n\r\n");
        deleteLater();
        return;
    }
    const QByteArray event = _events.takeFirst();
    _socket->write(QByteArray::number(event.size(), 16) + "\r\n" + event + "\r\n");
    _socket->flush();
}

}  // namespace devserver
