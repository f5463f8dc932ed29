#pragma once

#include "framework/core/json/json.h"

namespace models_test {

// A JSON value written as text in a test.
inline framework::Json j(const char* text) { return framework::Json::parse(text); }

}  // namespace models_test
