#pragma once

#include <QByteArray>
#include <optional>

namespace devserver {

// A frame as the application sends it: int8 node, int32 nodeIP, int32 cmd, int8 payload type,
// int32 length, payload (all big-endian).
struct ClientFrame {
    int node = 0;
    int nodeIp = 0;
    int cmd = 0;
    int payloadType = 0;
    QByteArray payload;
    bool operator==(const ClientFrame&) const = default;
};

// A frame as the gateway sends it: int32 node, cmd, nodeIP, error; when error < 1 also int32
// payload type, int32 length and the payload.
struct ServerFrame {
    int node = 1;
    int cmd = 0;
    int nodeIp = 0;
    int error = 0;
    int payloadType = 1;
    QByteArray payload;
    bool operator==(const ServerFrame&) const = default;
};

// nullopt for a short frame or a length that runs past the end (or is negative).
std::optional<ClientFrame> decodeClientFrame(const QByteArray& bytes);
QByteArray encodeServerFrame(const ServerFrame& frame);

}  // namespace devserver
