// The canonical form of the practice release's JSON columns and files: the source text as the
// JSON reader gives it, written by the shared encoder with sorted keys.
#include <gtest/gtest.h>

#include "agent_benches/zareve/practice/zareve_values.h"
#include "velmora/core/utils/compact_json.h"

namespace velmora {
namespace {

QByteArray canonicalOf(const QString& text) {
    const auto parsed = parseZareveJson(text);
    if (!parsed) return "<invalid>";
    return compactJson(*parsed, JsonKeyOrder::SortedUtf16);
}

TEST(ZareveCanonicalFormTest, GoldenTextsOfSourceColumns) {
    const QList<std::pair<QString, QByteArray>> cases = {
        {R"({ "b" : 1, "a" : [3, 1, {"y": null, "x": true}] })",
         R"({"a":[3,1,{"x":true,"y":null}],"b":1})"},
        {R"({"～":1,"😀":2,"B":3,"a":4})", R"({"B":3,"a":4,"😀":2,"～":1})"},
        // The reader's number kinds: a literal with a fraction or an exponent is a double.
        {"[1, -7, 2.50, 1e2, 1.0, 100, 0.000001, 1E-7, 1e21]",
         "[1,-7,2.5,100.0,1.0,100,0.000001,1e-7,1e+21]"},
        {R"({"s":"\ud83d\ude00 \u00e9 \/ \u0000"})", "{\"s\":\"😀 é / \\u0000\"}"},
        {"", "<invalid>"},
        {"[1,]", "<invalid>"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(canonicalOf(input), expected) << input.toStdString();
    }
}

TEST(ZareveCanonicalFormTest, PinsTheReadersBehaviour) {
    // A repeated key keeps the last value.
    EXPECT_EQ(canonicalOf(R"({"a":1,"b":2,"a":3})"), R"({"a":3,"b":2})");
    // A lone surrogate escape is no JSON.
    EXPECT_EQ(canonicalOf(R"(["\ud800"])"), "<invalid>");
    EXPECT_EQ(canonicalOf(R"(["\udc00x"])"), "<invalid>");
    // An integer beyond 64 bits reads as a double.
    EXPECT_EQ(canonicalOf("[18446744073709551616]"), "[18446744073709552000.0]");
    EXPECT_EQ(canonicalOf("[-9223372036854775809]"), "[-9223372036854776000.0]");
    EXPECT_EQ(canonicalOf("[123456789012345678901234567890]"), "[1.2345678901234568e+29]");
    // Nesting beyond the cap is refused by the reader, before the encoder would.
    EXPECT_EQ(canonicalOf(QString(65, u'[') + QString(65, u']')), "<invalid>");
}

TEST(ZareveCanonicalFormTest, CanonicalTextIsStable) {
    const QByteArray once =
        canonicalOf(R"({"z":[1,2.5,"x",{"k":-1e-9}],"a":{"c":null,"b":false}})");
    EXPECT_EQ(once, R"({"a":{"b":false,"c":null},"z":[1,2.5,"x",{"k":-1e-9}]})");
    EXPECT_EQ(canonicalOf(QString::fromUtf8(once)), once);
}

}  // namespace
}  // namespace velmora
