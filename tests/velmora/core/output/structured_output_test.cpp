#include <gtest/gtest.h>

#include "velmora/core/output/structured_output_parser.h"
#include "velmora/core/output/structured_output_validator.h"

namespace {

using framework::Json;
using velmora::StructuredOutputParser;
using velmora::StructuredOutputParseStrategy;
using velmora::StructuredOutputValidator;

TEST(StructuredOutputParserTest, ProseBeforeAnObjectIsRecoveredByBraceSlice) {
    const QString text = QStringLiteral("Here is the plan: {\"a\": 1} hope it helps");
    const auto lenient = StructuredOutputParser::parse(text, false);
    EXPECT_TRUE(lenient.parsedSuccessfully);
    EXPECT_EQ(lenient.strategy, StructuredOutputParseStrategy::braceSlice);
    EXPECT_EQ(lenient.parsedData, Json({{"a", 1}}));
    EXPECT_EQ(lenient.normalizedText, QStringLiteral("{\"a\": 1}"));
    ASSERT_EQ(lenient.warnings.size(), 2);
    EXPECT_TRUE(lenient.warnings[0].startsWith(QStringLiteral("Failed parsing with direct: ")));
    EXPECT_EQ(lenient.warnings[1], QStringLiteral("Recovered JSON using braceSlice extraction."));

    const auto strict = StructuredOutputParser::parse(text, true);
    EXPECT_FALSE(strict.parsedSuccessfully);
    EXPECT_EQ(strict.parsedData, Json({{"a", 1}}));
    EXPECT_TRUE(strict.warnings.isEmpty());
    EXPECT_EQ(strict.errors,
              QList<QString>{QStringLiteral(
                  "Strict JSON output required, but the model added non-JSON wrapper text.")});
}

TEST(StructuredOutputParserTest, FencedBlocksWithAnyLabelCaseOrNone) {
    for (const char* fence : {"```json\n[1, 2]\n```", "```JSON\n[1, 2]\n```", "```\n[1, 2]\n```"}) {
        const auto r = StructuredOutputParser::parse(
            QStringLiteral("Result:\n") + QString::fromUtf8(fence), false);
        EXPECT_TRUE(r.parsedSuccessfully) << fence;
        EXPECT_EQ(r.strategy, StructuredOutputParseStrategy::fencedBlock) << fence;
        EXPECT_EQ(r.parsedData, Json({1, 2})) << fence;
    }
    const auto unclosed = StructuredOutputParser::parse(QStringLiteral("```json\n[1, 2]\n"), false);
    EXPECT_FALSE(unclosed.parsedSuccessfully);
    EXPECT_EQ(unclosed.errors, QList<QString>{QStringLiteral("Model output is not valid JSON.")});
    EXPECT_EQ(unclosed.normalizedText, QStringLiteral("```json\n[1, 2]"));
}

TEST(StructuredOutputParserTest, EmptyAnswersAndBareValues) {
    const auto empty = StructuredOutputParser::parse(QStringLiteral("  \n "), false);
    EXPECT_EQ(empty.errors, QList<QString>{QStringLiteral("Model returned an empty response.")});
    const auto number = StructuredOutputParser::parse(QStringLiteral(" 42 "), true);
    EXPECT_TRUE(number.parsedSuccessfully);
    EXPECT_EQ(number.strategy, StructuredOutputParseStrategy::direct);
    EXPECT_EQ(StructuredOutputValidator::validate(*number.parsedData, std::nullopt).errors,
              QList<QString>{QStringLiteral("Structured JSON output must be a JSON object.")});
}

struct ValidationCase {
    const char* data;
    const char* schema;
    std::vector<const char*> errors;
};

class StructuredOutputValidatorTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(StructuredOutputValidatorTest, ReportsEveryFailureWithItsPath) {
    const auto& c = GetParam();
    const auto result =
        StructuredOutputValidator::validate(Json::parse(c.data), Json::parse(c.schema));
    QList<QString> expected;
    for (const char* e : c.errors) expected.append(QString::fromUtf8(e));
    EXPECT_EQ(result.errors, expected) << c.data << " against " << c.schema;
    EXPECT_EQ(result.validatedSuccessfully, expected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, StructuredOutputValidatorTest,
    ::testing::Values(
        ValidationCase{"{}",
                       R"({"type":"object","required":["title"]})",
                       {"$ is missing required property \"title\""}},
        ValidationCase{
            R"({"items":[{"name":"a"},{"name":3}]})",
            R"({"type":"object","properties":{"items":{"type":"array","items":{"type":"object","properties":{"name":{"type":"string"}}}}}})",
            {"$.items[1].name must be a string"}},
        ValidationCase{
            R"({"n":1.0,"m":2})",
            R"({"type":"object","properties":{"n":{"type":"integer"},"m":{"type":"number"}}})",
            {"$.n must be an integer"}},
        ValidationCase{R"({"a":1,"b":2})",
                       R"({"type":"object","properties":{"a":{}},"additionalProperties":false})",
                       {"$ contains unexpected property \"b\""}},
        ValidationCase{
            R"({"kind":"x"})",
            R"({"type":"object","properties":{"kind":{"enum":["a","b"],"type":"integer"}}})",
            {"$.kind must be one of [a, b]"}},
        ValidationCase{R"({"v":{"k":1}})",
                       R"({"type":"object","properties":{"v":{"const":{"k":2}}}})",
                       {"$.v must equal {k: 2}"}},
        ValidationCase{R"([true, null, "x"])",
                       R"({"type":"array","items":{"type":"boolean"}})",
                       {"$[1] must be a boolean", "$[2] must be a boolean"}},
        ValidationCase{R"("x")", R"({"type":["string","null"]})", {}},
        ValidationCase{R"(5)", R"({"type":"null"})", {"$ must be null"}},
        ValidationCase{R"(5)", R"({"type":"object"})", {"$ must be an object"}},
        ValidationCase{R"({"a":1})", R"({"minimum":3,"type":"object","pattern":"x"})", {}}));

TEST(StructuredOutputValidatorDepthTest, DeepSchemasStopWithAnError) {
    Json schema = {{"type", "array"}};
    Json data = Json::array();
    for (int i = 0; i < 100; ++i) {
        schema = {{"type", "array"}, {"items", schema}};
        data = Json::array({data});
    }
    const auto result = StructuredOutputValidator::validate(data, schema);
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors[0].endsWith(QStringLiteral(" is nested too deeply to validate")));
}

}  // namespace
