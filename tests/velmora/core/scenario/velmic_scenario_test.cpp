#include "velmora/core/scenario/velmic_scenario.h"

#include <gtest/gtest.h>

#include <QFile>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace {

using framework::Json;
using velmora::VelmicScenario;

VelmicScenario readDefinition(const Json& map) {
    return VelmicScenario::fromJson(map, QStringLiteral("/pkg/demo/SCENARIO.md"));
}

TEST(VelmicScenarioTest, IdAndNameFallBackThroughTheirKeysToTheFileName) {
    const auto bare = readDefinition(Json::object());
    EXPECT_EQ(bare.id, QStringLiteral("SCENARIO"));
    EXPECT_EQ(bare.name, QStringLiteral("SCENARIO"));
    EXPECT_EQ(bare.version, QStringLiteral("0.0.0"));

    const auto byScenarioId = readDefinition(Json{{"scenarioId", "s1"}});
    EXPECT_EQ(byScenarioId.id, QStringLiteral("s1"));
    EXPECT_EQ(byScenarioId.name, QStringLiteral("SCENARIO"));

    const auto byId = readDefinition(Json{{"id", "x"}});
    EXPECT_EQ(byId.id, QStringLiteral("x"));
    EXPECT_EQ(byId.name, QStringLiteral("x"));
}

TEST(VelmicScenarioTest, ValuesAreCoercedLeniently) {
    const auto s = readDefinition(Json{{"skillIds", Json::array()},
                                       {"skills", {"a", "b"}},
                                       {"skillTags", "  tag  "},
                                       {"tools", {"read", nullptr, 3}},
                                       {"temperature", "0.25"},
                                       {"maxTokens", 12.9},
                                       {"scenarioType", "3"},
                                       {"isOfficial", "true"}});
    EXPECT_EQ(s.skillIds, (QList<QString>{"a", "b"}));
    EXPECT_EQ(s.skillTags, QList<QString>{"tag"});
    EXPECT_EQ(s.tools, (QList<QString>{"read", "3"}));
    EXPECT_EQ(s.temperature, 0.25);
    EXPECT_EQ(s.maxTokens, 12);
    EXPECT_EQ(s.scenarioType, 3);
    EXPECT_FALSE(s.isOfficial);

    const auto outOfRange = readDefinition(Json{{"scenarioType", 12}, {"maxTokens", "many"}});
    EXPECT_EQ(outOfRange.scenarioType, 0);
    EXPECT_TRUE(outOfRange.hasExplicitScenarioType);
    EXPECT_FALSE(outOfRange.maxTokens);
    EXPECT_FALSE(readDefinition(Json::object()).hasExplicitScenarioType);
}

TEST(VelmicScenarioTest, AStrictFlagThatIsNoBooleanRejectsTheDefinition) {
    EXPECT_THROW(readDefinition(Json{{"output", {{"strict", "true"}}}}), framework::JsonTypeError);
    EXPECT_THROW(readDefinition(Json{{"module", {{"id", "m"}, {"lockUi", 1}}}}),
                 framework::JsonTypeError);
    EXPECT_THROW(readDefinition(Json{{"skillScope", {{"includeAllActive", "yes"}}}}),
                 framework::JsonTypeError);
}

TEST(VelmicScenarioTest, ModuleBindingForkAndMetadata) {
    const auto s =
        readDefinition(Json{{"module", {{"id", "m1"}, {"renderer", {{"kind", "STROVEL"}}}}},
                            {"fork", {{"sourceScenarioId", "a"}}},
                            {"extra", 1},
                            {"metadata", {{"extra", 2}, {"scenarioPlugin", {{"k", "v"}}}}}});
    ASSERT_TRUE(s.module);
    EXPECT_EQ(s.module->kind, QStringLiteral("fixedScenarioModule"));
    EXPECT_EQ(s.module->moduleId, QStringLiteral("m1"));
    EXPECT_EQ(s.module->renderer, velmora::ScenarioModuleRendererKind::nativeStrovel);
    EXPECT_TRUE(s.module->lockUi && s.module->lockInteraction && s.module->allowForkToCustom);
    EXPECT_EQ(s.module->metadata, (Json{{"id", "m1"}}));
    EXPECT_TRUE(s.module->isFixedScenarioModule());
    EXPECT_FALSE(s.fork);  // incomplete fork metadata is dropped
    EXPECT_EQ(s.metadata, (Json{{"extra", 2}, {"scenarioPlugin", {{"k", "v"}}}}));

    EXPECT_FALSE(readDefinition(Json{{"module", {{"kind", "x"}}}}).module);  // blank module id
    EXPECT_EQ(readDefinition(Json{{"metadata", {{"extra", 2}}}, {"extra", 1}}).metadata,
              (Json{{"extra", 1}}));
}

TEST(VelmicScenarioTest, WritingAndReadingBackKeepsTheRecord) {
    const auto s = readDefinition(
        Json{{"scenarioId", "s"},
             {"name", "Shown"},
             {"skills", {"a"}},
             {"group_id", "g"},
             {"output", {{"format", "Structured-JSON"}, {"eventName", "done"}}},
             {"capabilities", {{"domain", "d"}, {"ui", {{"supportsVersions", true}}}}},
             {"fork",
              {{"sourceScenarioId", "a"},
               {"sourceVersion", "1"},
               {"sourceContentSha256", "ff"},
               {"forkedAt", "2026-01-02T03:04:05Z"}}},
             {"requires", {"kb.x"}}});
    EXPECT_EQ(s.outputContract->format, velmora::ScenarioOutputFormat::json);
    const Json written = s.toJson();
    EXPECT_EQ(written["output"]["format"], "Structured-JSON");
    EXPECT_EQ(written["skillIds"], Json({"a"}));
    EXPECT_EQ(written["groupId"], "g");
    EXPECT_FALSE(written.contains("skillScope"));
    auto back = VelmicScenario::fromJson(written, s.location);
    EXPECT_TRUE(back.hasExplicitScenarioType);
    back.hasExplicitScenarioType = false;
    EXPECT_EQ(back, s);
    EXPECT_FALSE(readDefinition(Json::object()).toJson().contains("output"));
    EXPECT_EQ(s.effectiveSkillScope().includeIds, QList<QString>{"a"});
}

TEST(VelmicScenarioTest, ADeliveryToolIsDeclaredOnlyByANameThatIsNotBlank) {
    velmora::VelmicScenario s;
    s.capabilities = velmora::ScenarioCapabilities::fromJson(
        Json{{"delivery", {{"tool", "  "}, {"renderer", 1}}}});
    EXPECT_EQ(s.capabilities.delivery.renderer, QStringLiteral("1"));
    EXPECT_FALSE(velmora::scenarioDeclaresDeliveryTool(s));
    s.capabilities =
        velmora::ScenarioCapabilities::fromJson(Json{{"delivery", {{"tool", "submit"}}}});
    EXPECT_TRUE(velmora::scenarioDeclaresDeliveryTool(s));
    EXPECT_FALSE(velmora::scenarioDeclaresDeliveryTool(std::nullopt));
    EXPECT_EQ(velmora::ScenarioCapabilities::fromJson(Json{{"delivery", "x"}}).delivery,
              velmora::ScenarioDeliveryCapability{});
}

TEST(VelmicScenarioTest, AliasesNumbersAndCompanionRecordsAtTheirEdges) {
    const auto s =
        readDefinition(Json{{"module", nullptr},
                            {"moduleBinding", {{"moduleId", "m2"}, {"locked", false}}},
                            {"skillIds", "  one  "},
                            {"maxTokens", 1e30},
                            {"output", {{"renderPolicy", "hideRawJson"}, {"format", "TEXT"}}},
                            {"capabilities", {{"delivery", {{"renderer", "scenario-card"}}}}},
                            {"fork",
                             {{"sourceScenarioId", " a "},
                              {"sourceVersion", "1"},
                              {"sourceContentSha256", "ff"},
                              {"forkedAt", "2026-01-02T11:04:05+08:00"}}}});
    ASSERT_TRUE(s.module);
    EXPECT_EQ(s.module->moduleId, QStringLiteral("m2"));
    EXPECT_FALSE(s.module->lockUi);
    EXPECT_EQ(s.skillIds, QList<QString>{"one"});
    EXPECT_FALSE(s.maxTokens);  // outside int64
    EXPECT_EQ(s.outputContract->renderPolicy, velmora::ScenarioRenderPolicy::hideRawJson);
    EXPECT_EQ(s.outputContract->format, velmora::ScenarioOutputFormat::text);
    EXPECT_FALSE(s.capabilities.isEmpty());
    EXPECT_EQ(s.capabilities.delivery.renderer, QStringLiteral("scenario-card"));
    ASSERT_TRUE(s.fork);
    EXPECT_EQ(s.fork->sourceScenarioId, QStringLiteral("a"));
    EXPECT_EQ(s.fork->toJson()["forkedAt"], "2026-01-02T03:04:05.000Z");
    EXPECT_EQ(s.toString(), QStringLiteral("VelmicScenario(id: SCENARIO, version: 0.0.0, name: "
                                           "SCENARIO)"));
    EXPECT_EQ(s.directory(), QStringLiteral("/pkg/demo"));
    EXPECT_TRUE(readDefinition(Json{{"capabilities", "x"}}).capabilities.isEmpty());

    // YAML's infinities and not-a-number are no integers either.
    for (const char* value : {".inf", "-.inf", ".nan"}) {
        const auto yaml = VelmicScenario::fromMarkdown(
            QStringLiteral("/pkg/SCENARIO.md"),
            QStringLiteral("---\nmaxTokens: %1\n---\n").arg(QLatin1String(value)));
        EXPECT_FALSE(yaml.maxTokens) << value;
    }
}

class ScenarioMarkdownTest : public testing_support::TempDirTest {};

TEST_F(ScenarioMarkdownTest, FrontMatterAndBodyFollowTheDocumentPattern) {
    const QString location = path("SCENARIO.md");
    EXPECT_THROW(VelmicScenario::fromMarkdown(location, "---\n---\nbody"), framework::FormatError);
    EXPECT_THROW(VelmicScenario::fromMarkdown(location, "no front matter"), framework::FormatError);
    const auto empty = VelmicScenario::fromMarkdown(location, "---\n\n---\nthe body\n");
    EXPECT_EQ(empty.id, QStringLiteral("SCENARIO"));
    EXPECT_EQ(empty.content, QStringLiteral("the body"));
    const auto list = VelmicScenario::fromMarkdown(location, "---\n- a\n- b\n---\nbody");
    EXPECT_EQ(list.id, QStringLiteral("SCENARIO"));
    const auto typed = VelmicScenario::fromMarkdown(
        location, "---\nscenarioId: s\nversion: 1.0\ncontent: ignored\n---\n\n  prompt  ");
    EXPECT_EQ(typed.version, QStringLiteral("1.0"));
    EXPECT_EQ(typed.content, QStringLiteral("prompt"));
}

TEST_F(ScenarioMarkdownTest, UiAndWorkflowFilesAreReadOnlyInsideTheScenarioFolder) {
    testing_support::writeFile(path("pkg/ui/layout.json"), R"({"screens": []})");
    testing_support::writeFile(path("pkg/flow.json"), R"({"steps": 1})");
    testing_support::writeFile(path("outside.json"), R"({"secret": true})");
    ASSERT_TRUE(QFile::link(path("outside.json"), path("pkg/linked.json")));
    const QString location = path("pkg/SCENARIO.md");

    const auto defaults = VelmicScenario::fromMarkdown(location, "---\nid: s\n---\n");
    EXPECT_EQ(defaults.ui, (Json{{"screens", Json::array()}}));
    EXPECT_FALSE(defaults.workflow);

    const auto named = VelmicScenario::fromMarkdown(
        location,
        "---\nworkflow:\n  workflowPath: flow.json\nui:\n  layoutPath: missing.json\n---\n");
    EXPECT_EQ(named.workflow, (Json{{"steps", 1}}));
    EXPECT_EQ(named.ui, (Json{{"layoutPath", "missing.json"}}));

    for (const QString& escape :
         {QStringLiteral("../outside.json"), path("outside.json"), QStringLiteral("linked.json")}) {
        const auto s =
            VelmicScenario::fromMarkdown(location, "---\nui:\n  layoutPath: " + escape + "\n---\n");
        EXPECT_EQ(s.ui, (Json{{"layoutPath", escape}})) << escape.toStdString();
    }
}

TEST_F(ScenarioMarkdownTest, JsonDefinitionsMustBeObjects) {
    const QString location = path("scenario.json");
    EXPECT_EQ(VelmicScenario::fromFile(location, R"({"id": "j", "ui": {"a": 1}})").ui,
              (Json{{"a", 1}}));
    EXPECT_THROW(VelmicScenario::fromFile(location, "[1]"), framework::FormatError);
    EXPECT_ANY_THROW(VelmicScenario::fromFile(location, "{broken"));
}

}  // namespace
