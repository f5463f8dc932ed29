#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "framework/core/json/json.h"

namespace velmora {

// The lenient coercions of scenario definition values. None of them throws except
// strictBoolean, whose refusal rejects the whole definition.

// The first of `keys` whose value is present and not null, or nullptr.
const framework::Json* firstPresent(const framework::Json& map,
                                    std::initializer_list<std::string_view> keys);

// null gives none, a text itself (untrimmed), any other value its text form.
std::optional<QString> asString(const framework::Json* value);
// null gives none, any other value its text form (a text bare).
std::optional<QString> asTextForm(const framework::Json* value);
// An integer itself, another number truncated toward zero, anything else parsed from its text.
std::optional<qint64> asInteger(const framework::Json* value);
// A number itself, anything else parsed from its text.
std::optional<double> asNumber(const framework::Json* value);
// null gives none; a list the text forms of its non-null elements; a text one trimmed element
// (none when blank); anything else an empty list.
QList<QString> asTextList(const framework::Json* value);
// Absent or null give the fallback, a boolean itself; any other value throws JsonTypeError
// naming the key.
bool strictBoolean(const framework::Json& map, std::string_view key, bool fallback);
// True only for the boolean true.
bool tolerantBoolean(const framework::Json* value);

framework::Json textListJson(const QList<QString>& list);

}  // namespace velmora
