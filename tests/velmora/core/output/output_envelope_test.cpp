#include "velmora/core/output/output_envelope.h"

#include <gtest/gtest.h>

namespace {

using framework::Json;
using velmora::OutputBlockType;
using velmora::OutputEnvelopeParser;

TEST(OutputEnvelopeParserTest, EmptyBlocksWriteBackTheFiveFixedKeys) {
    const auto r = OutputEnvelopeParser::parse(Json{{"blocks", Json::array()}});
    ASSERT_TRUE(r.envelopeParsedSuccessfully);
    EXPECT_EQ(
        r.envelope->toJson().dump(),
        R"({"schemaVersion":"1.0","blocks":[],"structuredData":{},"sourceRefs":[],"warnings":[]})");
}

TEST(OutputEnvelopeParserTest, ReadsTheEnvelopeKeysByTheirTextForms) {
    const auto r = OutputEnvelopeParser::parse(Json{{"schemaVersion", 2},
                                                    {"outputId", "o1"},
                                                    {"status", "done"},
                                                    {"blocks", Json::array()},
                                                    {"structuredData", "no"},
                                                    {"sourceRefs", {"a", {{"uri", "u"}}}},
                                                    {"warnings", "one"},
                                                    {"rawText", "raw"}});
    ASSERT_TRUE(r.envelope);
    EXPECT_EQ(r.envelope->schemaVersion, QStringLiteral("2"));
    EXPECT_EQ(r.envelope->sourceRefs,
              (QList<QString>{QStringLiteral("a"), QStringLiteral("{uri: u}")}));
    EXPECT_TRUE(r.envelope->warnings.isEmpty());
    EXPECT_EQ(
        r.envelope->toJson().dump(),
        R"({"schemaVersion":"2","outputId":"o1","status":"done","blocks":[],"structuredData":{},)"
        R"("sourceRefs":["a","{uri: u}"],"warnings":[],"rawText":"raw"})");
}

TEST(OutputEnvelopeParserTest, BlockRulesAndTheirMessages) {
    const auto r = OutputEnvelopeParser::parse(Json::parse(R"({"blocks": [
        {"type": "Markdown", "content": "# Hi"},
        {"type": "markdown", "content": 7},
        "not a block",
        {"type": "table"},
        {"type": "field", "key": "k", "value": null},
        {"type": "field", "key": " "},
        {"type": "citation", "content": "c", "sourceRefs": "x"},
        {"type": "table", "columns": [], "rows": [{}, 1]},
        {"type": "tag", "items": [{"uri": "u1", "label": "l"}, {"label": "l2"}, {"x": 1}, 5]}
    ]})"));
    EXPECT_FALSE(r.envelopeParsedSuccessfully);
    EXPECT_EQ(r.errors, (QList<QString>{
                            QStringLiteral("blocks[1].content must be a string."),
                            QStringLiteral("blocks[2] must be an object."),
                            QStringLiteral("blocks[3].columns must be an array."),
                            QStringLiteral("blocks[3].rows must be an array."),
                            QStringLiteral("blocks[5].key must be a non-empty string."),
                            QStringLiteral("blocks[5].value is required."),
                            QStringLiteral("blocks[6].sourceRefs must be an array."),
                            QStringLiteral("blocks[7].rows must contain only objects."),
                        }));
    ASSERT_TRUE(r.envelope);
    ASSERT_EQ(r.envelope->blocks.size(), 8);  // the non-object item is left out
    EXPECT_EQ(r.envelope->blocks[0].type, OutputBlockType::markdown);
    EXPECT_EQ(r.envelope->blocks[0].toJson(), Json({{"type", "markdown"}, {"content", "# Hi"}}));
    EXPECT_EQ(r.envelope->blocks[1].content, QStringLiteral("7"));
    // Only object rows are kept; empty lists are not written back.
    EXPECT_EQ(r.envelope->blocks[6].rows.size(), 1);
    EXPECT_EQ(r.envelope->blocks[6].toJson().dump(), R"({"type":"table","rows":[{}]})");
    EXPECT_EQ(r.envelope->blocks[7].items,
              (QList<QString>{QStringLiteral("u1"), QStringLiteral("l2"), QStringLiteral("{x: 1}"),
                              QStringLiteral("5")}));
}

TEST(OutputEnvelopeParserTest, UnknownBlocksStayWithAWarningAndWriteBackWhole) {
    const Json chart =
        Json::parse(R"({"type": "Chart", "series": [1, 2], "label": 3, "editable": true})");
    const auto r = OutputEnvelopeParser::parse(Json{{"blocks", {chart}}});
    EXPECT_TRUE(r.envelopeParsedSuccessfully);
    EXPECT_EQ(r.blockParseWarnings,
              QList<QString>{QStringLiteral(
                  "blocks[0] has unknown type \"Chart\"; using fallback rendering.")});
    // Every key it came with, with its own value (key order aside).
    EXPECT_EQ(nlohmann::json::parse(r.envelope->blocks[0].toJson().dump()),
              nlohmann::json::parse(chart.dump()));
    const auto untyped = OutputEnvelopeParser::parse(Json{{"blocks", {Json::object()}}});
    EXPECT_EQ(untyped.blockParseWarnings,
              QList<QString>{
                  QStringLiteral("blocks[0] has unknown type \"\"; using fallback rendering.")});
}

TEST(OutputEnvelopeParserTest, LegacyDocumentsAndShapeErrors) {
    const Json legacy = {
        {"stage", "documents"}, {"sections", Json::array()}, {"importability", nullptr}};
    const auto r = OutputEnvelopeParser::parse(legacy);
    EXPECT_TRUE(r.envelopeParsedSuccessfully);
    EXPECT_EQ(r.legacyResult, legacy);
    EXPECT_FALSE(r.envelope);
    EXPECT_EQ(r.blockParseWarnings,
              QList<QString>{QStringLiteral(
                  "Document-specific output retained without converting to blocks.")});
    Json withBlocks = legacy;
    withBlocks["blocks"] = Json::array();
    EXPECT_TRUE(OutputEnvelopeParser::parse(withBlocks).envelope);

    EXPECT_EQ(OutputEnvelopeParser::parse(Json::array()).errors,
              QList<QString>{QStringLiteral("Output envelope must be a JSON object.")});
    EXPECT_EQ(OutputEnvelopeParser::parse(Json{{"blocks", "x"}}).errors,
              QList<QString>{QStringLiteral("Output envelope must contain a blocks array.")});
}

}  // namespace
