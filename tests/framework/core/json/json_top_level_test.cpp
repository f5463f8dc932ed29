#include "framework/core/json/json_top_level.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "support/print_to.h"

namespace {

namespace json = framework::json;
using Shape = json::JsonTopLevel::Shape;

struct Case {
    const char* text;
    bool valid;
    Shape shape = Shape::Scalar;
    qsizetype items = 0;
    QStringList keys = {};
};

// Each row is also checked against the JSON library's own verdict, which the scanner replaces
// for speed and must never disagree with. "~" stands for a NUL character.
const Case cases[] = {
    {"", false},
    {" \t\r\n", false},
    {"{}", true, Shape::Object},
    {" [ ] \n", true, Shape::Array},
    {R"([1, "two", [3, 4], {"five": 5}, null, true, false])", true, Shape::Array, 7},
    {R"({"a": 1, "b": {"c": 2, "d": 3}, "e": [1, 2]})", true, Shape::Object, 0, {"a", "b", "e"}},
    {R"({"a": 1, "a": 2, "b": 3})", true, Shape::Object, 0, {"a", "b"}},
    {R"({"k\u00e9y\n": 1, "\ud83d\ude00": 2})", true, Shape::Object, 0, {"kéy\n", "😀"}},
    {R"({"a\"b\\c\/": 0})", true, Shape::Object, 0, {"a\"b\\c/"}},
    // a key that begins with U+FEFF keeps it, also beside a character outside the BMP
    {"{\"\xEF\xBB\xBF\xF0\x9F\x98\x80\": 1}",
     true,
     Shape::Object,
     0,
     {QString(QChar(0xFEFF)) + QString::fromUtf8("\xF0\x9F\x98\x80")}},
    {"42", true},
    {R"("text")", true},
    {"[-0, 0.5, 1e5, 1E-5, -12.5e+3, 12345678901234567890123]", true, Shape::Array, 6},
    {"[1e-400]", true, Shape::Array, 1},  // underflow reads as zero
    {"[1e400]", false},                   // overflow is refused
    {"[-1.8e308]", false},
    {"[01]", false},
    {"[1.]", false},
    {"[.5]", false},
    {"[-]", false},
    {"[+1]", false},
    {"[1e]", false},
    {"[1,]", false},
    {R"({"a":1,})", false},
    {R"({"a" 1})", false},
    {R"({a: 1})", false},
    {"{\"a\":1}}", false},
    {"[1] x", false},
    {"[1]\n", true, Shape::Array, 1},
    {"[tru]", false},
    {"[nulll]", false},
    {"[\"unterminated]", false},
    {"[\"tab\there\"]", false},  // raw control character
    {R"(["\x"])", false},
    {R"(["\u12G4"])", false},
    {R"(["\ud800"])", false},  // lone high surrogate
    {R"(["\udc00"])", false},  // lone low surrogate
    {R"(["\ud800\u0041"])", false},
    {"[1]\xe3\x80\x80", false},  // full-width space is not JSON white space
    // a NUL ends the text where a token could start, and is refused inside one
    {"[1]~x", true, Shape::Array, 1},
    {"[1,~2]", false},
    {"[\"a~b\"]", false},
    // one U+FEFF before the value is a byte order mark, a second one or one after a space is not
    // (the first of the marks below stands for the text's own, which the conversion drops)
    {"\xEF\xBB\xBF\xEF\xBB\xBF[1]", true, Shape::Array, 1},
    {"\xEF\xBB\xBF\xEF\xBB\xBF-7~\xff", true},
    {"\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[1]", false},
    {" \xEF\xBB\xBF[1]", false},
};

TEST(JsonTopLevel, ReadsTheOuterValueAndAgreesWithTheLibrary) {
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text).replace(u'~', QChar(0));
        const std::optional<json::JsonTopLevel> top = json::scanTopLevel(text);
        EXPECT_EQ(top.has_value(), framework::Json::accept(text.toStdString()));
        ASSERT_EQ(top.has_value(), row.valid);
        if (!top) continue;
        EXPECT_EQ(top->shape, row.shape);
        EXPECT_EQ(top->items, row.items);
        EXPECT_EQ(top->keys, row.keys);
    }
}

TEST(JsonTopLevel, DeepNestingNeedsNoStack) {
    const qsizetype depth = 200000;
    const QString nested = QString(depth, u'[') + QString(depth, u']');
    const auto top = json::scanTopLevel(nested);
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->items, 1);
    EXPECT_FALSE(json::scanTopLevel(QString(depth, u'[') + QString(depth - 1, u']')));
}

}  // namespace
