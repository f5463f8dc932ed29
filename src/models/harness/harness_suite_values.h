#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The readers of the suite manifest and of the client sync log, beside harness_values.h.
namespace models::suite_read {

using framework::Json;

// A list's non-null elements, each of which must be an object (another element throws
// framework::JsonTypeError naming `key`); anything else an empty list.
QList<Json> suiteObjectList(const Json& value, const char* key);
// A boolean itself; null true; "true"/"1"/"yes" and "false"/"0"/"no" in any case; else true.
bool suiteBool(const Json& value);
// A list's non-null elements that are integers or whose text form reads as one.
QList<qint64> intList(const Json& value);
// A list's non-null elements as texts, or the same of a JSON list written into a text.
QList<QString> capabilities(const Json& value);
// An object, or a JSON object written into a text; anything else none.
std::optional<Json> detail(const Json& value);

}  // namespace models::suite_read
