#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework::json {

// The text form of a value as error messages show it: an object as "{key: value, …}", a list
// as "[a, b]", null as "null", a string bare, numbers and booleans as JSON writes them.
QString textForm(const Json& value);

}  // namespace framework::json
