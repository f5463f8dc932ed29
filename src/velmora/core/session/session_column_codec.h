#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/session/session_summary.h"

namespace velmora {

// The JSON text columns of the session database. Encoders give none (NULL) for an absent or
// empty value, else compact JSON. Decoders read stored text that may be NULL or damaged: they
// never throw; what they cannot read gives none and a warning.
namespace session_columns {

std::optional<QString> encodeMap(const std::optional<framework::Json>& map);
std::optional<QString> encodeList(const std::optional<QList<framework::Json>>& list);

// "Failed to parse session summary: …".
std::optional<SessionSummary> parseSummary(const std::optional<QString>& text);
// An array; "Failed to decode message list field: …".
std::optional<QList<framework::Json>> decodeList(const std::optional<QString>& text);
// decodeList keeping only the objects.
std::optional<QList<framework::Json>> decodeMapList(const std::optional<QString>& text);
// An object; "Failed to decode message metadata: …".
std::optional<framework::Json> decodeMap(const std::optional<QString>& text);

}  // namespace session_columns
}  // namespace velmora
