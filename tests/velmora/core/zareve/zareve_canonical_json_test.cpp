#include "velmora/core/zareve/zareve_canonical_json.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"

namespace velmora {
namespace {

QByteArray canonicalOf(const QByteArray& text) {
    const auto parsed = framework::json::tryParse(text);
    if (!parsed) return "<invalid>";
    return zareveCanonicalJson(*parsed);
}

TEST(ZareveCanonicalJsonTest, GoldenTexts) {
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {R"({ "b" : 1, "a" : [3, 1, {"y": null, "x": true}] })",
         R"({"a":[3,1,{"x":true,"y":null}],"b":1})"},
        // UTF-16 order: U+FF5E sorts after the surrogate pair of U+1F600, unlike code points.
        {R"({"～":1,"😀":2,"B":3,"a":4})", R"({"B":3,"a":4,"😀":2,"～":1})"},
        {R"("q\"b\\s\/ \b\f\n\r\t \u0001\u001f \u007f é")",
         "\"q\\\"b\\\\s/ \\b\\f\\n\\r\\t \\u0001\\u001f \x7f \xC3\xA9\""},
        {"[1, -7, 0, 18446744073709551615, -9223372036854775808]",
         "[1,-7,0,18446744073709551615,-9223372036854775808]"},
        {"[1.0, 2.50, -3.0, 0.1, 100.0, 1e2, 123456789012345680000.0]",
         "[1.0,2.5,-3.0,0.1,100.0,100.0,123456789012345680000.0]"},
        {"[1e21, 1.5e-7, 0.000001, 1e-7, -2.5e+25, 5e-324, 1.7976931348623157e308]",
         "[1e+21,1.5e-7,0.000001,1e-7,-2.5e+25,5e-324,1.7976931348623157e+308]"},
        {"[0.0, -0.0]", "[0.0,-0.0]"},
        {R"({"s":"\ud83d\ude00"})", R"({"s":"😀"})"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(canonicalOf(input), expected) << input.constData();
    }
}

TEST(ZareveCanonicalJsonTest, PinsTheReadersBehaviour) {
    // A repeated key keeps the last value.
    EXPECT_EQ(canonicalOf(R"({"a":1,"b":2,"a":3})"), R"({"a":3,"b":2})");
    // A lone surrogate escape is no JSON.
    EXPECT_EQ(canonicalOf(R"(["\ud800"])"), "<invalid>");
    EXPECT_EQ(canonicalOf(R"(["\udc00x"])"), "<invalid>");
    // An integer beyond 64 bits reads as a double.
    EXPECT_EQ(canonicalOf("[18446744073709551616]"), "[18446744073709552000.0]");
    EXPECT_EQ(canonicalOf("[-9223372036854775809]"), "[-9223372036854776000.0]");
    EXPECT_EQ(canonicalOf("[123456789012345678901234567890]"), "[1.2345678901234568e+29]");
}

TEST(ZareveCanonicalJsonTest, CanonicalTextReadsBackToItself) {
    const QByteArray text = R"({"z":[1,2.5,"x",{"k":-1e-9}],"a":{"c":null,"b":false}})";
    const QByteArray once = canonicalOf(text);
    EXPECT_EQ(once, R"({"a":{"b":false,"c":null},"z":[1,2.5,"x",{"k":-1e-9}]})");
    EXPECT_EQ(canonicalOf(once), once);
}

}  // namespace
}  // namespace velmora
