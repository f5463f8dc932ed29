#pragma once

#include <QByteArray>
#include <stdexcept>
#include <string>

namespace framework {

// A gateway message that does not hold a whole server frame; the text says what is wrong.
class SocketFrameError : public std::runtime_error {
public:
    explicit SocketFrameError(const std::string& message) : std::runtime_error(message) {}
};

// One frame as the gateway sends it. A frame whose error code is above 0 carries no payload
// type, length or payload.
struct ServerFrame {
    int node = 0;
    int cmd = 0;
    int nodeIp = 0;
    int error = 0;
    int payloadType = 0;
    QByteArray payload;

    bool hasError() const { return error > 0; }
    bool operator==(const ServerFrame&) const = default;
};

// The client frame, big-endian: int8 node, int32 node IP, int32 command, int8 payload type (1),
// int32 payload length, then the payload bytes.
QByteArray encodeClientFrame(int node, int nodeIp, int cmd, const QByteArray& utf8Payload);

// Reads the first frame of a message: int32 node, command, node IP and error code, then (error
// code 0 or less) int32 payload type, int32 length and the payload. Bytes after the payload are
// ignored. Throws SocketFrameError for a short header, a negative length or a length that runs
// past the end of the message.
ServerFrame decodeServerFrame(const QByteArray& message);

}  // namespace framework
