#include "velmora/core/session/session_column_codec.h"

#include "velmora/core/session/session_logging.h"

namespace velmora::session_columns {

using framework::Json;

namespace {

// The decoded value, or none with the warning `what` and the parser's message.
std::optional<Json> decodeText(const std::optional<QString>& text, const char* what) {
    if (!text || text->isEmpty()) return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    std::optional<Json> parsed = framework::json::tryParse(utf8);
    if (!parsed) {
        qCWarning(lcVelmoraSession).noquote()
            << QString::fromUtf8(what) + framework::json::parseError(utf8);
    }
    return parsed;
}

// Compact JSON, or none with the warning `what` when a text in it is not UTF-8.
std::optional<QString> encodeText(const Json& value, const char* what) {
    try {
        return QString::fromStdString(value.dump());
    } catch (const Json::exception& e) {
        qCWarning(lcVelmoraSession).noquote()
            << QString::fromUtf8(what) + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<QString> encodeMap(const std::optional<Json>& map) {
    if (!map || !map->is_object() || map->empty()) return std::nullopt;
    return encodeText(*map, "Skipping non-serializable message metadata: ");
}

std::optional<QString> encodeList(const std::optional<QList<Json>>& list) {
    if (!list || list->isEmpty()) return std::nullopt;
    Json array = Json::array();
    for (const Json& item : *list) array.push_back(item);
    return encodeText(array, "Skipping non-serializable message list field: ");
}

std::optional<SessionSummary> parseSummary(const std::optional<QString>& text) {
    const auto value = decodeText(text, "Failed to parse session summary: ");
    if (!value) return std::nullopt;
    try {
        return SessionSummary::fromJson(*value);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraSession).noquote()
            << QStringLiteral("Failed to parse session summary: ") + QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<QList<Json>> decodeList(const std::optional<QString>& text) {
    const auto value = decodeText(text, "Failed to decode message list field: ");
    if (!value || !value->is_array()) return std::nullopt;
    QList<Json> list;
    list.reserve(qsizetype(value->size()));
    for (const Json& item : *value) list.append(item);
    return list;
}

std::optional<QList<Json>> decodeMapList(const std::optional<QString>& text) {
    auto list = decodeList(text);
    if (!list) return std::nullopt;
    list->removeIf([](const Json& item) { return !item.is_object(); });
    return list;
}

std::optional<Json> decodeMap(const std::optional<QString>& text) {
    auto value = decodeText(text, "Failed to decode message metadata: ");
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

}  // namespace velmora::session_columns
