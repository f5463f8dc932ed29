// The client's decoder of gateway frames: any message either decodes or is refused with
// SocketFrameError; another exception or a sanitizer report is a fault.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "framework/data/network/socket_frame.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray message =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    framework::ServerFrame frame;
    try {
        frame = framework::decodeServerFrame(message);
    } catch (const framework::SocketFrameError&) {
        return 0;
    }
    // The payload is the bytes after the 24-byte header, never more than the message holds.
    fuzzing::check(frame.payload.isEmpty() || message.mid(24).startsWith(frame.payload),
                   "the payload is the bytes after the header");
    return 0;
}
