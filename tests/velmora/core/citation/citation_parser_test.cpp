#include "velmora/core/citation/citation_parser.h"

#include <gtest/gtest.h>

namespace {

using velmora::CitationParser;
using velmora::LineRange;

TEST(CitationParserTest, SourceBlockBecomesCitationsAndMarkersBecomeLinks) {
    const QString text =
        "心率偏高[^1]，睡眠不足[^2]。[^3]\n"
        "\n"
        "## 数据来源\n"
        "[^1]: `workspace://inbox/records/hr.csv` | L42-58 | 心率记录 \n"
        "\n"
        "[^2]: `external://docs/sleep.md` |  | 睡眠日志\n"
        "  [^3]: `workspace://a.md` | L7 only one bar\n"
        "\n"
        "以上为摘要。";
    const auto result = CitationParser::parse(text);
    EXPECT_EQ(result.text, "心率偏高[¹](cite:1)，睡眠不足[²](cite:2)。[^3]\n\n以上为摘要。");
    ASSERT_EQ(result.citations.citations().size(), 2);
    const auto first = result.citations.get(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->sourcePath, "workspace://inbox/records/hr.csv");
    EXPECT_EQ(first->lineRange, (LineRange{42, 58}));
    EXPECT_EQ(first->excerpt, "心率记录");
    EXPECT_EQ(first->fileName(), "hr.csv");
    EXPECT_EQ(first->lineRange->displayText(), "第 42-58 行");
    const auto second = result.citations.get(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->lineRange, std::nullopt);
    EXPECT_TRUE(second->toJson()["lineRange"].is_null());
    EXPECT_EQ(result.citations.get(3), std::nullopt);
}

TEST(CitationParserTest, TextWithoutTheHeadingKeepsItsMarkers) {
    const auto result = CitationParser::parse("a[^1] b\n[^1]: `x` | L1 | y");
    EXPECT_EQ(result.text, "a[^1] b\n[^1]: `x` | L1 | y");
    EXPECT_TRUE(result.citations.isEmpty());
}

TEST(CitationParserTest, DefinitionsAboveTheHeadingStayAndLaterOnesReplaceEarlierOnes) {
    const auto result = CitationParser::parse(
        "[^1]: `above` | L1 | kept\nbody [^01]\n## 数据来源\n[^1]: `first` | L1 | a\n"
        "[^1]: `second` | L2 | b\n## 数据来源\n[^4]: `x` | L4 | d");
    EXPECT_EQ(result.text, "[¹](cite:1): `above` | L1 | kept\nbody [¹](cite:1)");
    ASSERT_EQ(result.citations.citations().size(), 2);
    EXPECT_EQ(result.citations.get(1)->sourcePath, "second");
    EXPECT_EQ(result.citations.get(4)->lineRange->displayText(), "第 4 行");
}

TEST(CitationParserTest, NumbersTooLargeForAnIntegerKeepTheirMarkers) {
    const auto result = CitationParser::parse(
        "x[^99999999999] y[^2]\n## 数据来源\n[^99999999999]: `big` | L1 | z\n"
        "[^2]: `p` | L99999999999999999999 | q");
    EXPECT_EQ(result.text, "x[^99999999999] y[²](cite:2)");
    ASSERT_TRUE(result.citations.get(2));
    EXPECT_EQ(result.citations.get(2)->lineRange, std::nullopt);
}

TEST(LineRangeTest, ParsesOneLineOrARange) {
    EXPECT_EQ(LineRange::parse("L42"), (LineRange{42, 42}));
    EXPECT_EQ(LineRange::parse("L42-58")->toString(), "L42-58");
    EXPECT_EQ(LineRange::parse("L42")->toString(), "L42");
    EXPECT_EQ(LineRange::parse("L42")->displayText(), "第 42 行");
    EXPECT_EQ(LineRange::parse("Lx"), std::nullopt);
}

}  // namespace
