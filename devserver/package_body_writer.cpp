#include "devserver/package_body_writer.h"

#include <QTimer>

namespace devserver {

namespace {

constexpr qint64 kWriteBlock = 64 * 1024;
constexpr qint64 kHighWater = 4 * kWriteBlock;

}  // namespace

void PackageBodyWriter::start(QTcpSocket* socket, PackageHost::Package package) {
    new PackageBodyWriter(socket, std::move(package));
}

PackageBodyWriter::PackageBodyWriter(QTcpSocket* socket, PackageHost::Package package)
    : QObject(socket), _socket(socket), _package(std::move(package)) {
    _end = _package.delivery == PackageDelivery::cutMidway ? _package.size() / 2 : _package.size();
    if (_package.delivery == PackageDelivery::stall) return;
    connect(socket, &QTcpSocket::bytesWritten, this, &PackageBodyWriter::writeMore);
    QTimer::singleShot(0, this, &PackageBodyWriter::writeMore);
}

void PackageBodyWriter::writeMore() {
    if (!_socket || _done) return;
    while (_offset < _end && _socket->bytesToWrite() < kHighWater) {
        const qint64 length = std::min(kWriteBlock, _end - _offset);
        const QByteArray block = _package.slice(_offset, length);
        _offset += length;
        if (_package.delivery == PackageDelivery::chunked) {
            _socket->write(QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n");
        } else {
            _socket->write(block);
        }
    }
    if (_offset < _end) return;
    _done = true;
    if (_package.delivery == PackageDelivery::chunked) _socket->write("0\r\n\r\n");
    _socket->flush();
    if (_package.delivery == PackageDelivery::cutMidway) _socket->disconnectFromHost();
    deleteLater();
}

}  // namespace devserver
