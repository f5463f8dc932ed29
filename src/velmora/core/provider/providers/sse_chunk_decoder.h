#pragma once

#include <QByteArrayView>
#include <QList>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// Turns the payload of one data line into a streamed chunk, by the client's dialect. The
// stop-marker dialect (Aliyun, SiliconFlow, VolcEngine) also takes an object wrapped in a JSON
// string and logs what it skips; the finish-chunk dialect (DeepSeek, Ombrix) skips every value
// but an object. Invalid JSON is skipped with a warning. Never throws.
class SseChunkDecoder {
public:
    enum class Dialect { stopMarker, finishChunk };

    explicit SseChunkDecoder(Dialect dialect) : _dialect(dialect) {}

    std::optional<framework::Json> decode(QByteArrayView payload) const;
    // The chunks of one event. Data lines that no blank line separated arrive joined by LF;
    // when they are no JSON value together, each line is decoded alone.
    QList<framework::Json> decodeEvent(QByteArrayView payload) const;
    // The last element of a stream that read "[DONE]".
    framework::Json endMarker() const;

private:
    Dialect _dialect;
};

}  // namespace velmora
