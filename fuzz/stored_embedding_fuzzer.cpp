// A vector stored as JSON text before vectors were blobs, as the file gives it: arbitrary
// bytes. Nothing throws; the numbers read survive the float32 blob they are moved into.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/data/sqlite/embedding.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<float> vector = framework::embeddingFromJsonText(
        std::string_view(reinterpret_cast<const char*>(data), size));
    const framework::Embedding row = framework::Embedding::fromMap(
        {{"id", qint64(1)}, {"vector", framework::embeddingBlob(vector)}});
    // NaN never comes out of JSON text, so equality is exact.
    fuzzing::check(row.vector == vector, "the blob gives the components back");
    return 0;
}
