#include "velmora/core/provider/providers/sse_chunk_decoder.h"

#include "velmora/core/provider/provider_logging.h"

namespace velmora {

using framework::Json;

std::optional<Json> SseChunkDecoder::decode(QByteArrayView payload) const {
    std::optional<Json> value = framework::json::tryParse(payload);
    if (!value) {
        if (payload.isEmpty() || payload == QByteArrayView(" ")) return std::nullopt;
        if (_dialect == Dialect::stopMarker) {
            qCWarning(lcVelmoraProvider).noquote() << QStringLiteral("Failed to parse SSE data: ") +
                                                          QString::fromUtf8(payload).left(100);
            qCWarning(lcVelmoraProvider).noquote()
                << QStringLiteral("Error: ") + framework::json::parseError(payload);
        } else {
            qCWarning(lcVelmoraProvider).noquote() << QStringLiteral("Failed to parse SSE data: ") +
                                                          framework::json::parseError(payload);
        }
        return std::nullopt;
    }
    if (value->is_object()) return value;
    if (_dialect == Dialect::finishChunk) return std::nullopt;
    if (value->is_string()) {
        const QByteArray inner = QByteArray::fromStdString(value->get<std::string>());
        qCWarning(lcVelmoraProvider).noquote()
            << QStringLiteral("⚠️  SSE data is String, expected Map: ") +
                   QString::fromUtf8(inner);
        std::optional<Json> unwrapped = framework::json::tryParse(inner);
        if (!unwrapped) {
            qCCritical(lcVelmoraProvider).noquote()
                << QStringLiteral("❌ Failed to parse SSE String: ") +
                       framework::json::parseError(inner);
            return std::nullopt;
        }
        if (unwrapped->is_object()) return unwrapped;
        qCCritical(lcVelmoraProvider).noquote()
            << QStringLiteral("❌ SSE String is not JSON Map: ") + QString::fromUtf8(inner);
        return std::nullopt;
    }
    qCCritical(lcVelmoraProvider).noquote()
        << QStringLiteral("❌ Unexpected SSE JSON type: ") + QString::fromLatin1(value->type_name());
    return std::nullopt;
}

QList<Json> SseChunkDecoder::decodeEvent(QByteArrayView payload) const {
    QList<Json> chunks;
    if (payload.contains('\n') && !framework::json::tryParse(payload)) {
        qsizetype start = 0;
        while (start <= payload.size()) {
            qsizetype end = payload.indexOf('\n', start);
            if (end < 0) end = payload.size();
            if (std::optional<Json> chunk = decode(payload.sliced(start, end - start)))
                chunks.append(std::move(*chunk));
            start = end + 1;
        }
        return chunks;
    }
    if (std::optional<Json> chunk = decode(payload)) chunks.append(std::move(*chunk));
    return chunks;
}

Json SseChunkDecoder::endMarker() const {
    if (_dialect == Dialect::stopMarker) return Json{{"type", "message_stop"}};
    Json choice = Json::object();
    choice["index"] = 0;
    choice["delta"] = Json::object();
    choice["finish_reason"] = "stop";
    Json marker = Json::object();
    marker["choices"] = Json::array({choice});
    return marker;
}

}  // namespace velmora
