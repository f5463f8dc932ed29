#include "velmora/core/utils/json_date_time.h"

#include <string>

#include "velmora/records/local_date_time.h"

namespace velmora {

framework::Json isoDateTimeOrNull(const std::optional<QDateTime>& time) {
    return time ? framework::Json(toIsoLocal(*time)) : framework::Json(nullptr);
}

QDateTime readIsoDateTime(const framework::Json& j, std::string_view key) {
    const QString text = framework::json::requireString(j, key);
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid()) {
        throw framework::JsonTypeError(
            std::string(key), "expected an ISO 8601 date-time, found " + text.toStdString());
    }
    return time;
}

std::optional<QDateTime> readOptIsoDateTime(const framework::Json& j, std::string_view key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    return readIsoDateTime(j, key);
}

}  // namespace velmora
