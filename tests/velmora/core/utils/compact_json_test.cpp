#include "velmora/core/utils/compact_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "velmora/core/utils/compact_json_text.h"

namespace {

using framework::Json;
using velmora::compactJson;
using velmora::JsonKeyOrder;

struct NumberCase {
    Json value;
    const char* text;
};

class CompactJsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CompactJsonNumberTest, WritesIntegersAsIntegersAndDoublesInTheShortestScriptForm) {
    EXPECT_EQ(compactJson(GetParam().value), QByteArray(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, CompactJsonNumberTest,
    ::testing::Values(
        NumberCase{Json(0), "0"}, NumberCase{Json(-5), "-5"},
        NumberCase{Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        NumberCase{Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
        NumberCase{Json(0.0), "0.0"}, NumberCase{Json(-0.0), "-0.0"}, NumberCase{Json(1.0), "1.0"},
        NumberCase{Json(-100.0), "-100.0"}, NumberCase{Json(1.5), "1.5"},
        NumberCase{Json(0.1), "0.1"}, NumberCase{Json(0.1 + 0.2), "0.30000000000000004"},
        NumberCase{Json(123456789.125), "123456789.125"},
        NumberCase{Json(1e20), "100000000000000000000.0"}, NumberCase{Json(1e21), "1e+21"},
        NumberCase{Json(2.5e25), "2.5e+25"}, NumberCase{Json(-1e21), "-1e+21"},
        NumberCase{Json(1e-6), "0.000001"}, NumberCase{Json(1.2345e-6), "0.0000012345"},
        NumberCase{Json(1.5e-7), "1.5e-7"}, NumberCase{Json(1e-7), "1e-7"},
        NumberCase{Json(1.7976931348623157e308), "1.7976931348623157e+308"},
        NumberCase{Json(5e-324), "5e-324"}));

TEST(CompactJsonTest, EscapesOnlyTheQuoteTheBackslashAndControlCharacters) {
    const Json value = std::string("q\"b\\s/\b\t\n\f\r\x01\x1f\x7f 中文😀");
    EXPECT_EQ(compactJson(value),
              QByteArray("\"q\\\"b\\\\s/\\b\\t\\n\\f\\r\\u0001\\u001f\x7f 中文😀\""));
}

TEST(CompactJsonTest, EscapesAreFoundAtEveryPlaceOfALongText) {
    const struct {
        const char* byte;
        const char* written;
    } cases[] = {{"\"", "\\\""},      {"\\", "\\\\"},   {"\n", "\\n"}, {"\x1f", "\\u001f"},
                 {"\x01", "\\u0001"}, {"\x7f", "\x7f"}, {" ", " "},    {"é", "é"}};
    for (const auto& c : cases) {
        for (std::size_t at = 0; at < 20; ++at) {
            SCOPED_TRACE(std::string(c.written) + " at " + std::to_string(at));
            std::string text(19, 'x');
            text.insert(at, c.byte);
            std::string expected(19, 'x');
            expected.insert(at, c.written);
            EXPECT_EQ(compactJson(Json(text)), QByteArray::fromStdString('"' + expected + '"'));
        }
    }
}

TEST(CompactJsonTest, Utf16TextIsWrittenAsItsUtf8Text) {
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("中文😀 and \"quotes\" \\ \n\x01"),
        QString(QChar(0xD83D)),                            // a high surrogate alone at the end
        QString(QChar(0xDE00)) + QStringLiteral("after"),  // a low surrogate alone
        QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b\t"),
        QString(300, QChar(0x4E2D)),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray utf8 = text.toUtf8();
        std::string expected = "[";
        velmora::appendCompactString(expected, std::string_view(utf8.constData(), utf8.size()));
        std::string written = "[";
        velmora::appendCompactString(written, QStringView(text));
        EXPECT_EQ(written, expected);
        EXPECT_EQ(QByteArray::fromStdString(written.substr(1)), compactJson(Json(text)));
    }
}

TEST(CompactJsonTest, KeepsInsertionOrderOrSortsEveryObjectByUtf16CodeUnits) {
    // U+FF21 precedes U+1F600 in UTF-8 bytes and code points, but follows its surrogates.
    Json inner = Json::object();
    inner["\xEF\xBC\xA1"] = 1;
    inner["\xF0\x9F\x98\x80"] = 2;
    inner["B"] = 3;
    Json value = Json::object();
    value["z"] = Json::array({Json::object({{"y", 1}, {"x", 2}}), 3});
    value["a"] = inner;
    value["A"] = nullptr;
    value["t"] = true;

    EXPECT_EQ(compactJson(value, JsonKeyOrder::Insertion),
              QByteArray("{\"z\":[{\"y\":1,\"x\":2},3],\"a\":{\"\xEF\xBC\xA1\":1,"
                         "\"\xF0\x9F\x98\x80\":2,\"B\":3},\"A\":null,\"t\":true}"));
    EXPECT_EQ(compactJson(value, JsonKeyOrder::SortedUtf16),
              QByteArray("{\"A\":null,\"a\":{\"B\":3,\"\xF0\x9F\x98\x80\":2,"
                         "\"\xEF\xBC\xA1\":1},\"t\":true,\"z\":[{\"x\":2,\"y\":1},3]}"));
    EXPECT_EQ(compactJson(Json::object()), QByteArray("{}"));
    EXPECT_EQ(compactJson(Json::array()), QByteArray("[]"));
}

TEST(CompactJsonTest, HashesTheCompactTextAsSixtyFourLowerCaseHexDigits) {
    const Json value = Json::object({{"id", "s"}, {"n", 1.0}});
    EXPECT_EQ(velmora::compactJsonSha256(value),
              QStringLiteral("233a3ebc29febf38a94be9ddf2b75b6a43a06e8a3c55163797c4735f792ff163"));
}

TEST(CompactJsonTest, RefusesValuesWithoutAJsonTextAndNestingBeyondTheCap) {
    EXPECT_THROW(compactJson(Json(std::nan(""))), framework::JsonFormatError);
    EXPECT_THROW(compactJson(Json::array({std::numeric_limits<double>::infinity()})),
                 framework::JsonFormatError);
    Json deep = 1;
    for (int i = 0; i < framework::json::kMaxNesting; ++i) deep = Json::array({deep});
    EXPECT_NO_THROW(compactJson(deep));
    EXPECT_THROW(compactJson(Json::array({deep})), framework::JsonFormatError);
}

}  // namespace
