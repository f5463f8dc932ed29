#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <string>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_document.h"

namespace {

using framework::Json;
using framework::JsonTypeError;
namespace json = framework::json;

enum class Number { None, Signed, Unsigned, Real };

struct ParseCase {
    const char* name;
    std::string text;
    // The value written back compactly; empty when the text is refused.
    std::string dumped;
    Number number = Number::None;  // the kind of a top-level number
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseText : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseText, GivesTheValueOrRefusesWithTheDocumentError) {
    const ParseCase& c = GetParam();
    const QByteArray utf8 = QByteArray::fromStdString(c.text);
    const std::optional<Json> parsed = json::tryParse(utf8);
    if (c.dumped.empty()) {
        EXPECT_FALSE(parsed.has_value()) << parsed->dump();
        try {
            json::parse(utf8);
            ADD_FAILURE() << "parse accepted the text";
        } catch (const JsonTypeError& e) {
            EXPECT_STREQ(e.what(), "JSON key \"<document>\": malformed JSON text");
            EXPECT_EQ(e.key(), "<document>");
        }
        EXPECT_FALSE(json::parseError(utf8).isEmpty());
        return;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->dump(), c.dumped);
    EXPECT_TRUE(json::parseError(utf8).isEmpty());
    switch (c.number) {
        case Number::Signed:
            EXPECT_TRUE(parsed->is_number_integer() && !parsed->is_number_unsigned());
            break;
        case Number::Unsigned:
            EXPECT_TRUE(parsed->is_number_unsigned());
            break;
        case Number::Real:
            EXPECT_TRUE(parsed->is_number_float());
            break;
        case Number::None:
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Json, ParseText,
    testing::Values(
        ParseCase{"duplicate_key_last_value_first_place", R"({"a":1,"b":2,"a":{"c":3}})",
                  R"({"a":{"c":3},"b":2})"},
        ParseCase{"nested_duplicate_keys", R"([{"k":[1],"k":[2,3]},{"k":null}])",
                  R"([{"k":[2,3]},{"k":null}])"},
        ParseCase{"key_order_kept", R"({"z":1,"a":2,"m":3})", R"({"z":1,"a":2,"m":3})"},
        ParseCase{"int64_max_is_unsigned", "9223372036854775807", "9223372036854775807",
                  Number::Unsigned},
        ParseCase{"int64_min", "-9223372036854775808", "-9223372036854775808", Number::Signed},
        ParseCase{"below_int64_min_is_real", "-9223372036854775809", "-9.223372036854776e+18",
                  Number::Real},
        ParseCase{"uint64_max", "18446744073709551615", "18446744073709551615", Number::Unsigned},
        ParseCase{"above_uint64_max_is_real", "18446744073709551616", "1.8446744073709552e+19",
                  Number::Real},
        ParseCase{"thirty_digits_in_an_array", "[123456789012345678901234567890,1]",
                  "[1.2345678901234568e+29,1]"},
        ParseCase{"big_integer_in_a_string_untouched", R"(["18446744073709551616"])",
                  R"(["18446744073709551616"])"},
        ParseCase{"one_point_zero_stays_real", "1.0", "1.0", Number::Real},
        ParseCase{"minus_zero_integer", "-0", "0"},
        ParseCase{"minus_zero_real", "-0.0", "-0.0", Number::Real},
        ParseCase{"underflow_is_zero", "[1e-400]", "[0.0]"},
        ParseCase{"overflow_refused", "1e400", ""},
        ParseCase{"negative_overflow_refused", "[-1e400]", ""},
        ParseCase{"integer_beyond_double_refused", "1" + std::string(400, '0'), ""},
        ParseCase{"leading_zero_refused", "[0123]", ""},
        ParseCase{"invalid_utf8_byte", "\"\xff\"", ""},
        ParseCase{"overlong_utf8", "\"\xc0\xaf\"", ""},
        ParseCase{"utf8_encoded_surrogate", "\"\xed\xa0\x80\"", ""},
        ParseCase{"truncated_utf8", "\"\xe6\x96\"", ""},
        ParseCase{"valid_utf8", "\"\xe6\x96\x87\"", "\"\xe6\x96\x87\""},
        ParseCase{"surrogate_pair", R"("\ud83d\ude00")", "\"\xf0\x9f\x98\x80\""},
        ParseCase{"lone_high_surrogate", R"("\ud800")", ""},
        ParseCase{"lone_low_surrogate", R"("\udc00")", ""},
        ParseCase{"high_surrogate_then_letter", R"("\ud800\u0041")", ""},
        ParseCase{"escaped_nul_kept", R"("a\u0000b")", R"("a\u0000b")"},
        ParseCase{"raw_control_character", "\"a\tb\"", ""},
        ParseCase{"trailing_garbage", "{} x", ""}, ParseCase{"two_values", "1 2", ""},
        ParseCase{"extra_bracket", "[1]]", ""}, ParseCase{"trailing_comma", "[1,]", ""},
        ParseCase{"whitespace_around", " \t\r\n{}\n ", "{}"},
        ParseCase{"nul_ends_the_text", std::string("{\"a\":1}\0garbage", 15), R"({"a":1})"},
        ParseCase{"nul_inside_a_string", std::string("\"a\0b\"", 5), ""},
        ParseCase{"empty", "", ""}, ParseCase{"only_blanks", "  \n", ""},
        ParseCase{"bom_before_value", "\xEF\xBB\xBF{\"a\":1}", R"({"a":1})"},
        ParseCase{"bom_alone", "\xEF\xBB\xBF", ""},
        ParseCase{"bom_after_blank", " \xEF\xBB\xBF{}", ""},
        ParseCase{"two_boms", "\xEF\xBB\xBF\xEF\xBB\xBF{}", ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

std::string nested(int levels, const std::string& inner) {
    return std::string(std::size_t(levels), '[') + inner + std::string(std::size_t(levels), ']');
}

// Every text reader refuses a value under more than kMaxNesting containers, however deep, and
// says so; the value is never built. An unclosed deep text is refused as malformed.
TEST(ParseDepth, EveryReaderRefusesAValuePastTheCapAndSaysSo) {
    const int cap = json::kMaxNesting;
    enum Verdict { accepted, tooDeep, malformed };
    struct Case {
        std::string text;
        Verdict verdict;
    };
    for (const Case& c :
         {Case{nested(cap, "1"), accepted}, Case{nested(cap + 1, ""), accepted},
          Case{nested(cap + 1, "1"), tooDeep}, Case{nested(cap + 2, ""), tooDeep},
          Case{R"({"a":)" + nested(cap - 1, "1") + "}", accepted},
          Case{R"({"a":)" + nested(cap, "1") + "}", tooDeep}, Case{nested(100000, ""), tooDeep},
          Case{"[" + std::string(300000, ' ') + nested(cap + 1, "1") + "]", tooDeep},
          Case{std::string(100000, '['), malformed}}) {
        const QByteArray utf8 = QByteArray::fromStdString(c.text);
        const std::string what = c.text.substr(0, 80) + "… (" + std::to_string(c.text.size()) + ")";
        EXPECT_EQ(json::tryParse(utf8).has_value(), c.verdict == accepted) << what;
        EXPECT_EQ(json::DomDocument::parse(utf8) != nullptr, c.verdict == accepted) << what;
        EXPECT_EQ(json::parseError(utf8).isEmpty(), c.verdict == accepted) << what;
        if (c.verdict != tooDeep) continue;
        EXPECT_EQ(json::parseError(utf8), QStringLiteral("nested deeper than 64 levels")) << what;
        try {
            json::parse(utf8);
            ADD_FAILURE() << "parse accepted " << what;
        } catch (const JsonTypeError& e) {
            EXPECT_STREQ(e.what(), "JSON key \"<document>\": nested deeper than 64 levels");
        }
    }
}

TEST(ParseError, SaysWhereAndWhat) {
    const QString error = json::parseError(QByteArray("{\"a\":1,}"));
    EXPECT_TRUE(error.contains(QStringLiteral("line 1, column 8"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("object key"))) << error.toStdString();
}

// Objects keep insertion order through lookups, overwrites and erasure.
TEST(JsonObject, KeepsOrderThroughInsertOverwriteAndErase) {
    Json object = Json::object();
    for (int i = 0; i < 1000; ++i) object[std::to_string(999 - i)] = i;
    object["500"] = "again";
    for (int i = 0; i < 1000; i += 2) EXPECT_EQ(object.erase(std::to_string(i)), 1U);
    EXPECT_EQ(object.erase("no such key"), 0U);
    ASSERT_EQ(object.size(), 500U);
    int expected = 999;
    for (auto it = object.begin(); it != object.end(); ++it, expected -= 2) {
        EXPECT_EQ(it.key(), std::to_string(expected));
    }
    EXPECT_EQ(object.at("501"), 498);
    EXPECT_TRUE(object.contains(std::string_view("1")));
    EXPECT_FALSE(object.contains("500"));
    EXPECT_EQ(json::parse(json::dumpUtf8(object)), object);
    Json reordered = Json::object();
    reordered["b"] = 1;
    reordered["a"] = 2;
    EXPECT_NE(reordered, json::parse(QByteArray(R"({"a":2,"b":1})")))
        << "order is part of equality";
}

}  // namespace
