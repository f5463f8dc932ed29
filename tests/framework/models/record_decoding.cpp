#include "framework/models/record_decoding.h"

namespace models_testing {

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

std::string caseName(const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; }

std::vector<std::string> keysOf(const framework::Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST_P(RecordDecoding, FailsExactlyOnTheNamedKey) {
    const DecodeCase& c = GetParam();
    const framework::Json doc = framework::Json::parse(c.document);
    if (c.failingKey.empty()) {
        EXPECT_NO_THROW(c.decode(doc));
        return;
    }
    try {
        c.decode(doc);
        ADD_FAILURE() << "decoded although \"" << c.failingKey << "\" is wrong";
    } catch (const framework::JsonTypeError& e) {
        EXPECT_EQ(e.key(), c.failingKey) << e.what();
    }
}

}  // namespace models_testing
