// libFuzzer's entry points for an executable of several targets: the target is chosen once, by
// the name the executable was run under, and only its code runs.
#include "fuzz/fuzz_dispatch.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const fuzzing::Target* chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string_view name = (*argv)[0];
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    for (std::size_t i = 0; i < fuzzing::kTargetCount; ++i) {
        if (name == fuzzing::kTargets[i].name) chosen = &fuzzing::kTargets[i];
    }
    if (chosen == nullptr) {
        std::fprintf(stderr,
                     "no fuzz target \"%.*s\" in this executable; run build-fuzz/<target>\n",
                     int(name.size()), name.data());
        std::exit(2);
    }
    return chosen->initialize != nullptr ? chosen->initialize(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chosen->testOneInput(data, size);
}
