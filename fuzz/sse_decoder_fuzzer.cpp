// The event-stream decoder over any bytes: the whole body and the same body cut at a point the
// first byte picks (and fed byte by byte) give the same payloads and the same end, or fail
// alike; a payload is valid UTF-8, and the chunks either dialect decodes from it are objects.
// Another exception or a sanitizer report is a fault.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/fuzz_check.h"
#include "velmora/core/provider/providers/sse_chunk_decoder.h"
#include "velmora/core/provider/providers/sse_decoder.h"

namespace {

using velmora::SseDecoder;

struct Outcome {
    QList<QByteArray> payloads;
    bool done = false;
    bool failed = false;
    bool operator==(const Outcome&) const = default;
};

Outcome decode(const QByteArray& body, SseDecoder::Prefix prefix, qsizetype step) {
    Outcome out;
    SseDecoder decoder(prefix);
    try {
        for (qsizetype from = 0; from < body.size(); from += step) {
            const SseDecoder::Batch batch = decoder.feed(body.mid(from, step));
            for (const QByteArrayView payload : batch.payloads)
                out.payloads.append(payload.toByteArray());
            out.done = out.done || batch.done;
        }
        const SseDecoder::Batch last = decoder.finish();
        for (const QByteArrayView payload : last.payloads)
            out.payloads.append(payload.toByteArray());
        out.done = out.done || last.done;
    } catch (const velmora::SseFormatError&) {
        out.failed = true;
        out.payloads.clear();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const SseDecoder::Prefix prefix =
        (data[0] & 1) ? SseDecoder::Prefix::strict : SseDecoder::Prefix::lenient;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const Outcome whole = decode(body, prefix, body.size() + 1);
    const qsizetype step = 1 + (data[0] >> 1) % 17;
    fuzzing::check(decode(body, prefix, step) == whole, "a split body decodes like the whole");
    for (const QByteArray& payload : whole.payloads) {
        // A payload may begin with U+FEFF, which a plain UTF-8 conversion would drop.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8(payload);
        fuzzing::check(!utf8.hasError() && text.toUtf8() == payload, "payloads are UTF-8");
        for (const auto dialect : {velmora::SseChunkDecoder::Dialect::stopMarker,
                                   velmora::SseChunkDecoder::Dialect::finishChunk}) {
            for (const framework::Json& chunk :
                 velmora::SseChunkDecoder(dialect).decodeEvent(payload))
                fuzzing::check(chunk.is_object(), "a decoded chunk is an object");
        }
    }
    return 0;
}
