#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The tolerant values of the Murn server records. None of them throws.
namespace models::murn_read {

using framework::Json;

// An integer itself; a real truncated; a text parsed as a decimal integer (0 when it does not
// parse); anything else, null included, 0.
qint64 tolerantInt(const Json& value);
// The same, but absent where tolerantInt would fall back to 0.
std::optional<qint64> optionalTolerantInt(const Json& value);
// Null gives the empty text; anything else its text form.
QString textForm(const Json& value);
// An object; a non-empty text holding a JSON object that object; else an empty object.
Json tolerantMap(const Json& value);
// The object elements of a list, others dropped; anything else an empty list.
QList<Json> tolerantList(const Json& value);

// The value under `key`, or under `fallbackKey` when that is missing or null.
const Json& valueOr(const Json& map, const char* key, const char* fallbackKey = nullptr);

}  // namespace models::murn_read
