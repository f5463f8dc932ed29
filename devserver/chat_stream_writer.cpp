#include "devserver/chat_stream_writer.h"

namespace devserver {

void ChatStreamWriter::start(QTcpSocket* socket, QList<BodySegment> segments, BodyEnd end) {
    new ChatStreamWriter(socket, std::move(segments), end);
}

ChatStreamWriter::ChatStreamWriter(QTcpSocket* socket, QList<BodySegment> segments, BodyEnd end)
    : QObject(socket), _socket(socket), _segments(std::move(segments)), _end(end) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &ChatStreamWriter::writeNext);
    _timer.start(_segments.isEmpty() ? 0 : _segments.first().delayMs);
}

void ChatStreamWriter::writeNext() {
    if (!_socket) return;
    // Segments without a pause go out together, as one write.
    QByteArray out;
    bool first = true;
    while (!_segments.isEmpty() && (first || _segments.first().delayMs == 0) &&
           out.size() < 65536) {
        first = false;
        const QByteArray bytes = _segments.takeFirst().bytes;
        if (!bytes.isEmpty()) out += QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
    }
    if (!out.isEmpty()) _socket->write(out);
    if (!_segments.isEmpty()) {
        _timer.start(_segments.first().delayMs);
        return;
    }
    switch (_end) {
        case BodyEnd::complete:
            _socket->write("0\r\n\r\n");
            _socket->flush();
            break;
        case BodyEnd::drop:
            _socket->flush();
            _socket->disconnectFromHost();
            break;
        case BodyEnd::hang:
            _socket->flush();
            return;
    }
    deleteLater();
}

}  // namespace devserver
