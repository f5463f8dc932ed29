#include "framework/data/network/socket_frame.h"

#include <QtEndian>
#include <limits>

#include "framework/data/network/gateway_protocol.h"

namespace framework {

namespace {

constexpr qsizetype kClientHeaderBytes = 14;
constexpr qsizetype kServerErrorHeaderBytes = 16;
constexpr qsizetype kServerHeaderBytes = 24;

void appendBigEndian32(QByteArray& out, qint32 value) {
    char bytes[4];
    qToBigEndian<qint32>(value, bytes);
    out.append(bytes, 4);
}

qint32 readBigEndian32(const QByteArray& message, qsizetype offset) {
    return qFromBigEndian<qint32>(message.constData() + offset);
}

std::string frameProblem(const char* what, qsizetype size) {
    return std::string(what) + " (message of " + std::to_string(size) + " bytes)";
}

}  // namespace

QByteArray encodeClientFrame(int node, int nodeIp, int cmd, const QByteArray& utf8Payload) {
    if (utf8Payload.size() > std::numeric_limits<qint32>::max()) {
        throw SocketFrameError("gateway payload too large for one frame");
    }
    QByteArray out;
    out.reserve(kClientHeaderBytes + utf8Payload.size());
    out.append(static_cast<char>(static_cast<qint8>(node)));
    appendBigEndian32(out, nodeIp);
    appendBigEndian32(out, cmd);
    out.append(static_cast<char>(gateway::kPayloadJson));
    appendBigEndian32(out, static_cast<qint32>(utf8Payload.size()));
    out.append(utf8Payload);
    return out;
}

ServerFrame decodeServerFrame(const QByteArray& message) {
    if (message.size() < kServerErrorHeaderBytes) {
        throw SocketFrameError(
            frameProblem("gateway frame shorter than its header", message.size()));
    }
    ServerFrame frame;
    frame.node = readBigEndian32(message, 0);
    frame.cmd = readBigEndian32(message, 4);
    frame.nodeIp = readBigEndian32(message, 8);
    frame.error = readBigEndian32(message, 12);
    if (frame.hasError()) return frame;

    if (message.size() < kServerHeaderBytes) {
        throw SocketFrameError(
            frameProblem("gateway frame shorter than its header", message.size()));
    }
    frame.payloadType = readBigEndian32(message, 16);
    const qint32 length = readBigEndian32(message, 20);
    if (length < 0) {
        throw SocketFrameError(
            frameProblem("gateway frame with a negative length", message.size()));
    }
    if (length > message.size() - kServerHeaderBytes) {
        throw SocketFrameError(frameProblem(
            ("gateway frame length " + std::to_string(length) + " runs past the end").c_str(),
            message.size()));
    }
    frame.payload = message.mid(kServerHeaderBytes, length);
    return frame;
}

}  // namespace framework
