#pragma once

#include <string>

#include "framework/core/json/json.h"

namespace testing_support {

// An object that nests exactly `levels` containers ({"k": {"k": … {"leaf": 1}}}), counted as the
// JSON reader counts them; `levels` below 1 gives the number 1.
framework::Json nestedObjects(int levels, const std::string& key = "k");

}  // namespace testing_support
