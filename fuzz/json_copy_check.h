#pragma once

// What a JSON value read from outside must survive: a copy, a comparison and a dump, each of
// which recurses once per level, so a value nested past the reader's cap ends the run.
#include "framework/core/json/json.h"
#include "fuzz_check.h"

namespace fuzzing {

inline void checkCopiesAndWrites(const framework::Json& value) {
    using framework::Json;
    const Json copy = value;
    check(copy == value, "a copy compares equal");
    check(!copy.dump(-1, ' ', false, Json::error_handler_t::replace).empty(), "a value writes");
}

}  // namespace fuzzing
