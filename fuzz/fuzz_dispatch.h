#pragma once

// The fuzz targets one executable holds (fuzz_executables.cmake). The executable runs the target
// named by the last part of its path: build-fuzz/<target> is a link to it.
#include <cstddef>
#include <cstdint>

namespace fuzzing {

struct Target {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    // Null when the target needs no set-up.
    int (*initialize)(int* argc, char*** argv);
};

// Defined by the executable's generated batch.
extern const Target kTargets[];
extern const std::size_t kTargetCount;

}  // namespace fuzzing
