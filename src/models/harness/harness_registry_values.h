#pragma once

#include <QList>
#include <initializer_list>
#include <optional>

#include "framework/core/json/json.h"

// The readers of the harness registry records, beside harness_values.h. None of them throws.
namespace models::registry_read {

using framework::Json;

// An object as it is; anything else a new empty object.
Json asMap(const Json& value);
// asMap, with an empty result absent.
std::optional<Json> asMapOrNull(const Json& value);
// A list gives one object per element (asMap; any other element an empty object); anything
// else an empty list.
QList<Json> asList(const Json& value);
// The first non-empty asList of the values under `keys`, in order; else an empty list.
QList<Json> extractList(const Json& map, std::initializer_list<const char*> keys);
// Null gives absent; a number its real value; anything else its text form read as a real
// number (surrounding blanks allowed), absent when that fails.
std::optional<double> asDoubleOrNull(const Json& value);
// Null gives absent; an object asMap; a non-empty text holding a JSON object that object;
// everything else absent.
std::optional<Json> parseMap(const Json& value);

}  // namespace models::registry_read
