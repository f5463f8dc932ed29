// The stand-in's decoder of client frames. A frame it accepts, written again by the client's
// encoder, gives back the bytes it was read from.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "devserver/gateway_frames.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/socket_frame.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<devserver::ClientFrame> frame = devserver::decodeClientFrame(bytes);
    if (!frame || frame->payloadType != framework::gateway::kPayloadJson) return 0;
    const QByteArray again =
        framework::encodeClientFrame(frame->node, frame->nodeIp, frame->cmd, frame->payload);
    fuzzing::check(bytes.startsWith(again), "encoder and decoder agree on the client frame");
    return 0;
}
