#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace velmora {

// Date-times in the agent framework's JSON documents, written by toIsoLocal
// (local_date_time.h): a time's text, or null for none.
framework::Json isoDateTimeOrNull(const std::optional<QDateTime>& time);

// A required date-time key: JsonTypeError naming the key when it is absent, not a text, or a
// text that is no ISO 8601 date-time.
QDateTime readIsoDateTime(const framework::Json& j, std::string_view key);
// nullopt when absent or null; throws like readIsoDateTime otherwise.
std::optional<QDateTime> readOptIsoDateTime(const framework::Json& j, std::string_view key);

}  // namespace velmora
