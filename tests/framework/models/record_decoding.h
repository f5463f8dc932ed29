#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/json/json.h"

namespace models_testing {

// One JSON document given to one decoder; failingKey is the key the JsonTypeError must name, or
// empty when the document decodes.
struct DecodeCase {
    std::string name;
    std::function<void(const framework::Json&)> decode;
    const char* document;
    std::string failingKey;
};

void PrintTo(const DecodeCase& c, std::ostream* os);

template <class T>
std::function<void(const framework::Json&)> decoderOf() {
    return [](const framework::Json& j) { (void)T::fromJson(j); };
}

// Instantiated per record family with INSTANTIATE_TEST_SUITE_P and caseName.
class RecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

std::string caseName(const ::testing::TestParamInfo<DecodeCase>& info);

// The keys of an encoded object, in their order.
std::vector<std::string> keysOf(const framework::Json& object);

}  // namespace models_testing
