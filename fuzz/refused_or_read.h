#pragma once

#include "framework/core/json/json.h"

namespace fuzzing {

// Runs `read`, a reader of a decoded record's embedded texts: it reads or refuses with
// JsonTypeError; anything else escapes and ends the run.
template <class Read>
void refusedOrRead(Read read) {
    try {
        read();
    } catch (const framework::JsonTypeError&) {
    }
}

}  // namespace fuzzing
