#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace velmora {

// Date-times of the agent framework's JSON documents: ISO 8601 local time without a zone
// designator, with milliseconds ("2025-03-01T09:30:00.000").
QString isoDateTime(const QDateTime& time);
framework::Json isoDateTimeOrNull(const std::optional<QDateTime>& time);

// A required date-time key: JsonTypeError naming the key when it is absent, not a text, or a
// text that is no ISO 8601 date-time.
QDateTime readIsoDateTime(const framework::Json& j, std::string_view key);
// nullopt when absent or null; throws like readIsoDateTime otherwise.
std::optional<QDateTime> readOptIsoDateTime(const framework::Json& j, std::string_view key);

}  // namespace velmora
