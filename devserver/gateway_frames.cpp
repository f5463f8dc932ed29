#include "devserver/gateway_frames.h"

#include <QtEndian>

namespace devserver {

namespace {

constexpr int kClientHeaderSize = 14;

qint32 readInt32(const char* at) { return qFromBigEndian<qint32>(at); }

void appendInt32(QByteArray& out, qint32 value) {
    char buf[4];
    qToBigEndian<qint32>(value, buf);
    out.append(buf, 4);
}

}  // namespace

std::optional<ClientFrame> decodeClientFrame(const QByteArray& bytes) {
    if (bytes.size() < kClientHeaderSize) return std::nullopt;
    const char* d = bytes.constData();
    ClientFrame frame;
    frame.node = static_cast<qint8>(d[0]);
    frame.nodeIp = readInt32(d + 1);
    frame.cmd = readInt32(d + 5);
    frame.payloadType = static_cast<qint8>(d[9]);
    const qint32 length = readInt32(d + 10);
    if (length < 0 || length > bytes.size() - kClientHeaderSize) return std::nullopt;
    frame.payload = bytes.mid(kClientHeaderSize, length);
    return frame;
}

QByteArray encodeServerFrame(const ServerFrame& frame) {
    QByteArray out;
    out.reserve(24 + frame.payload.size());
    appendInt32(out, frame.node);
    appendInt32(out, frame.cmd);
    appendInt32(out, frame.nodeIp);
    appendInt32(out, frame.error);
    if (frame.error > 0) return out;
    appendInt32(out, frame.payloadType);
    appendInt32(out, static_cast<qint32>(frame.payload.size()));
    out.append(frame.payload);
    return out;
}

}  // namespace devserver
