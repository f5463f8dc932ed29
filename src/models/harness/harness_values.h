#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The tolerant value readers of the harness records: a server that sends numbers as texts,
// booleans as "1" or "0", or leaves keys out never fails a record. Absent keys reach them as
// null. None of them throws.
namespace models::harness_read {

using framework::Json;

// Null gives none; any other value its text form, and an empty text form none (a blank stays).
std::optional<QString> textOrNone(const Json& value);
// Null gives the empty text; any other value its text form.
QString text(const Json& value);
// Null gives none; an integer itself; anything else its text form read as a decimal integer
// (sign and surrounding blanks allowed), none when that fails, so 3.0 and "3.0" give none.
std::optional<qint64> intOrNone(const Json& value);
// A boolean itself; null the default; "true"/"1" and "false"/"0" in any case; else the default.
bool boolOr(const Json& value, bool fallback);
// A list's non-null elements as texts; anything else an empty list.
QList<QString> textList(const Json& value);
// An object as it is; anything else none.
std::optional<Json> objectOrNone(const Json& value);
// A list gives one object per element, any non-object element an empty object; anything else an
// empty list.
QList<Json> objectList(const Json& value);

// The value when it is an object, else an empty object: what every record reader starts from.
const Json& objectOrEmpty(const Json& value);

// Reader objects for field tables.
inline constexpr auto boolTrue = [](const Json& v) { return boolOr(v, true); };
inline constexpr auto boolFalse = [](const Json& v) { return boolOr(v, false); };

}  // namespace models::harness_read

namespace models::harness_read {

// Each element of objectList(value) read as a record.
template <class T>
QList<T> recordList(const Json& value) {
    QList<T> out;
    for (const Json& e : objectList(value)) out.append(T::fromJson(e));
    return out;
}

}  // namespace models::harness_read
