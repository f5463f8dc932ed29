#include "velmora/core/output/output_contract.h"

#include <gtest/gtest.h>

namespace {

using framework::Json;
using velmora::VelmicScenarioOutputContract;

VelmicScenarioOutputContract contractOf(const Json& j) {
    return VelmicScenarioOutputContract::fromJson(j);
}

TEST(OutputContractTest, FromJsonIsLenient) {
    const auto text = contractOf(Json("json"));
    EXPECT_EQ(text.format, velmora::ScenarioOutputFormat::text);
    EXPECT_FALSE(text.strict);
    EXPECT_TRUE(text.blocks.isEmpty());

    const auto c = contractOf(Json{{"format", "Structured-JSON"},
                                   {"schemaId", 12},
                                   {"jsonSchema", "not an object"},
                                   {"strict", "yes"},
                                   {"renderPolicy", "HIDE_RAW_JSON"},
                                   {"eventName", "done"},
                                   {"blocks", {"markdown", nullptr, 3}}});
    EXPECT_EQ(c.format, velmora::ScenarioOutputFormat::json);
    EXPECT_EQ(c.formatText, QStringLiteral("Structured-JSON"));
    EXPECT_EQ(c.schemaId, QStringLiteral("12"));
    EXPECT_FALSE(c.jsonSchema);
    EXPECT_FALSE(c.strict);
    EXPECT_EQ(c.renderPolicy, velmora::ScenarioRenderPolicy::hideRawJson);
    EXPECT_EQ(c.blocks, (QList<QString>{QStringLiteral("markdown"), QStringLiteral("3")}));
    EXPECT_EQ(contractOf(Json{{"blocks", "table"}}).blocks,
              QList<QString>{QStringLiteral("table")});
    EXPECT_TRUE(contractOf(Json{{"blocks", "  "}}).blocks.isEmpty());
    EXPECT_EQ(contractOf(Json{{"renderPolicy", "showValidationError"}}).renderPolicy,
              velmora::ScenarioRenderPolicy::showValidationError);
}

TEST(OutputContractTest, ResponseFormatByContract) {
    EXPECT_FALSE(velmora::toResponseFormat(contractOf(Json::object()), QStringLiteral("a")));
    EXPECT_EQ(*velmora::toResponseFormat(contractOf(Json{{"format", "json"}}), QStringLiteral("a")),
              Json({{"type", "json_object"}}));
    EXPECT_EQ(
        velmora::toResponseFormat(contractOf(Json{{"format", "json"}, {"strict", true}}),
                                  QStringLiteral("agent-1"))
            ->dump(),
        R"({"type":"json_schema","json_schema":{"name":"agent-1","schema":{"type":"object"},"strict":true}})");
    EXPECT_EQ(
        velmora::toResponseFormat(
            contractOf(Json{
                {"format", "json"}, {"schemaId", " plan "}, {"jsonSchema", {{"type", "array"}}}}),
            QStringLiteral("agent-1"))
            ->dump(),
        R"({"type":"json_schema","json_schema":{"name":"plan","schema":{"type":"array"},"strict":false}})");
}

TEST(OutputContractTest, SystemInstructionListsWhatTheContractDemands) {
    EXPECT_EQ(velmora::toSystemInstruction(contractOf(Json::object())), QString());
    EXPECT_EQ(velmora::toSystemInstruction(contractOf(Json{{"format", "json"}})),
              QStringLiteral("Output must be valid JSON.\n"
                             "Return JSON only, without markdown fences or prose."));
    EXPECT_EQ(velmora::toSystemInstruction(contractOf(Json{{"format", "json"},
                                                           {"schemaId", " s1 "},
                                                           {"strict", true},
                                                           {"eventName", "ev"},
                                                           {"jsonSchema", {{"type", "object"}}},
                                                           {"blocks", {"markdown", "table"}}})),
              QStringLiteral("Output must be valid JSON.\n"
                             "Return JSON only, without markdown fences or prose.\n"
                             "Schema ID: s1\n"
                             "Strict mode: extra text before or after JSON is not allowed.\n"
                             "Event name: ev\n"
                             "Follow this JSON schema exactly:\n"
                             "{\"type\":\"object\"}\n"
                             "Allowed block types: markdown, table."));
}

TEST(OutputContractTest, ResolutionOrder) {
    const auto agent = contractOf(Json{{"format", "json"}});
    const auto scenario = contractOf(Json{{"format", "text"}, {"eventName", "scenario"}});
    const auto single = contractOf(Json{{"eventName", "single"}});
    EXPECT_EQ(velmora::resolveOutputContract(agent, scenario, single), single);
    EXPECT_EQ(velmora::resolveOutputContract(agent, scenario), agent);
    EXPECT_EQ(velmora::resolveOutputContract(std::nullopt, scenario), scenario);
    EXPECT_FALSE(velmora::resolveOutputContract(std::nullopt));
}

}  // namespace
