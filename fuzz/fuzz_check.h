#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// A broken property ends the run like a crash, so libFuzzer saves the input that broke it.
inline void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

}  // namespace fuzzing
