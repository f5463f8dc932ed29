#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace client {

// The plain map text of a JSON value, as the data entry room takes its join data: an object as
// "{key: value, key: value}" in its key order, an array as "[a, b]", integers in decimal, other
// numbers as their shortest text, true/false, null as "null", and a text unquoted. Pure.
QString encodePlainMapText(const framework::Json& value);

}  // namespace client
