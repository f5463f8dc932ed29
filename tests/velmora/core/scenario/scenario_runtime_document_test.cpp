#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"

namespace {

using framework::Json;
using velmora::ScenarioLayoutTemplateRegistry;

// Compiles and checks that the input came through unchanged.
Json compileUnchanged(const Json& document) {
    const Json before = document;
    Json compiled = ScenarioLayoutTemplateRegistry::compileRuntimeDocument(document);
    EXPECT_EQ(document, before);
    return compiled;
}

QStringList runtimeIdsOf(const Json& list) {
    QStringList ids;
    for (const Json& node : list) ids.append(QString::fromStdString(node["id"].get<std::string>()));
    return ids;
}

TEST(ScenarioRuntimeDocumentTest, DocumentsThatNeedNoTemplateComeBackEqual) {
    const char* documents[] = {
        R"({"schemaVersion": "1.0", "kind": "scenarioApp", "layout": {}, "title": "x"})",
        R"({"layoutPreset": "master-detail", "layout": {"id": "own", "type": "split"},
            "screens": [{"id": "s"}], "extra": [1, 2]})",
        R"({"layoutPreset": "Fixed-ASR-Bottom", "layout": {"type": "pageShell",
            "children": [{"id": "f", "type": "stickyFooter"}]}, "screens": [{"id": "s"}]})",
        R"({"layoutPreset": "no-such-template"})",
        R"({"layoutPreset": "wizard", "layout": {"type": "pageShell",
            "children": [{"id": "f", "type": "stickyFooter"}]}, "screens": [{"id": "s"}]})",
    };
    for (const char* text : documents) {
        const Json document = Json::parse(text);
        EXPECT_EQ(compileUnchanged(document), document) << text;
    }
}

TEST(ScenarioRuntimeDocumentTest, AMissingLayoutOrScreenTakesTheTemplateUnderTheAuthoredFields) {
    const Json document = Json::parse(R"({
        "layoutPreset": " wizard ", "title": "  问诊向导 ", "entry": "other",
        "description": "  ", "layoutOptions": {"mode": "compact"},
        "state": {"form": {"name": "x"}}, "metadata": {"templateId": "mine"},
        "actions": [{"id": "go"}], "theme": {"preset": "clinic"}, "kind": {"not": "text"},
        "screens": [{"id": "authored"}], "layout": {}})");
    const Json compiled = compileUnchanged(document);
    EXPECT_EQ(compiled["title"], "问诊向导");
    EXPECT_EQ(compiled["entry"], "main");
    EXPECT_EQ(compiled["kind"], "scenarioApp");
    EXPECT_EQ(compiled["description"], "  ");
    EXPECT_EQ(compiled["layoutPreset"], "wizard");
    EXPECT_EQ(compiled["layoutOptions"], (Json{{"mode", "compact"}}));
    EXPECT_EQ(runtimeIdsOf(compiled["screens"]), QStringList{"main"});
    EXPECT_EQ(compiled["layout"]["id"], "layout.wizard");
    EXPECT_EQ(compiled["state"].dump(),
              R"({"form":{"name":"x"},"ui":{"screen":"main"},"workflow":{},"hint_cards":[],)"
              R"("transcript":"","char_threshold":100,"char_count":0})");
    EXPECT_EQ(compiled["metadata"]["templateId"], "mine");
    EXPECT_EQ(compiled["metadata"]["templateArchetype"], "multi-step-flow");
    EXPECT_EQ(compiled["actions"], Json::parse(R"([{"id": "go"}])"));
    EXPECT_EQ(compiled["theme"], (Json{{"preset", "clinic"}}));
}

TEST(ScenarioRuntimeDocumentTest, APresetOnTheLayoutRootAloneTakesTheTemplateWithoutScreens) {
    const Json compiled = compileUnchanged(Json::parse(
        R"({"layout": {"id": "mine", "type": "pageShell", "layoutPreset": "dashboard"}})"));
    EXPECT_EQ(compiled["layout"]["id"], "layout.dashboard");
    EXPECT_EQ(compiled["screens"][0]["viewport"], "scroll");
    EXPECT_EQ(compiled["title"], "Scenario UI");
}

TEST(ScenarioRuntimeDocumentTest, TheFixedRecorderTemplateHoistsItsFooterIntoTheFirstScreen) {
    const Json compiled = compileUnchanged(Json{{"layoutPreset", "fixed-asr-bottom"}});
    EXPECT_EQ(runtimeIdsOf(compiled["layout"]["children"]),
              (QStringList{"layout.fixed.asr.bottom.hero", "layout.fixed.asr.bottom.body"}));
    const Json& footer = compiled["screens"][0]["regions"]["footer"];
    EXPECT_EQ(runtimeIdsOf(footer), QStringList{"layout.fixed.asr.bottom.footer"});
    EXPECT_EQ(footer[0]["children"][0]["children"][0]["type"], "asrRecorder");
}

TEST(ScenarioRuntimeDocumentTest, AuthoredFootersJoinTheFirstScreensFooterInOrder) {
    const Json second{{"id", "second"}, {"regions", Json{{"footer", Json::array({"x"})}}}};
    const Json document{
        {"layoutPreset", "fixed-asr-bottom"},
        {"layout", {{"type", "pageShell"}, {"children", Json::parse(R"([{"id": "H", "type": "hero"},
              {"id": "A", "type": "stickyFooter"}, {"id": "T", "type": "text"},
              {"id": "B", "type": " FOOTER "}, "loose"])")}}},
        {"screens", Json::array({Json::parse(R"({"id": "first", "regions":
              {"footer": [{"id": "C", "type": "text"}], "body": []}})"),
                                 second})}};
    const Json compiled = compileUnchanged(document);
    const Json& children = compiled["layout"]["children"];
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]["id"], "H");
    EXPECT_EQ(children[1]["id"], "T");
    EXPECT_EQ(children[2], "loose");
    EXPECT_EQ(runtimeIdsOf(compiled["screens"][0]["regions"]["footer"]),
              (QStringList{"C", "A", "B"}));
    EXPECT_EQ(compiled["screens"][0]["regions"]["body"], Json::array());
    EXPECT_EQ(compiled["screens"][1], second);
}

TEST(ScenarioRuntimeDocumentTest, FootersStayInTheLayoutWhenNoScreenCouldTakeThem) {
    for (const Json& screens : {Json::array({"first is text", Json::object()}), Json::array()}) {
        const Json document{{"layoutPreset", "fixed-asr-bottom"},
                            {"layout",
                             {{"type", "pageShell"},
                              {"children", Json::parse(R"([{"id": "A", "type": "stickyFooter"},
                                  {"id": "H", "type": "hero"}])")}}},
                            {"screens", screens}};
        const Json compiled = compileUnchanged(document);
        if (screens.empty()) {
            // No screens: the template path replaces the document.
            EXPECT_EQ(compiled["layout"]["id"], "layout.fixed.asr.bottom");
        } else {
            EXPECT_EQ(compiled, document);
        }
    }
}

}  // namespace
