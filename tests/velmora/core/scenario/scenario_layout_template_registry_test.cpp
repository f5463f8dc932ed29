#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "scenario_layout_template_golden.h"

namespace {

using framework::Json;
using velmora::ScenarioLayoutTemplateRegistry;

QStringList templateKeysOf(const Json& map) {
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

Json buildTemplate(const char* id, const Json& options = Json::object(), const char* title = "",
                   const char* description = "") {
    return ScenarioLayoutTemplateRegistry::buildDocument(QString::fromUtf8(id),
                                                         QString::fromUtf8(description), options,
                                                         QString::fromUtf8(title))
        .value();
}

TEST(ScenarioLayoutTemplateRegistryTest, EveryTemplateBuildsItsGoldenDocumentAndCatalogueEntry) {
    const auto& goldens = scenario_golden::layoutTemplateGoldens();
    const auto& definitions = ScenarioLayoutTemplateRegistry::definitions();
    ASSERT_EQ(definitions.size(), goldens.size());
    for (qsizetype i = 0; i < goldens.size(); ++i) {
        const auto& golden = goldens[i];
        SCOPED_TRACE(golden.id);
        EXPECT_EQ(definitions[i].id, QString::fromUtf8(golden.id));
        const Json document = buildTemplate(golden.id, Json::object(), " 演示 ", " 演示说明 ");
        const Json expected = Json::parse(golden.document);
        EXPECT_EQ(document, expected) << document.dump(1);
        EXPECT_EQ(definitions[i].toJson(), Json::parse(golden.definition))
            << definitions[i].toJson().dump(1);
    }
}

TEST(ScenarioLayoutTemplateRegistryTest, IdsAreTrimmedAndComparedExactly) {
    ASSERT_NE(ScenarioLayoutTemplateRegistry::find(QStringLiteral("  wizard ")), nullptr);
    EXPECT_EQ(ScenarioLayoutTemplateRegistry::find(QStringLiteral("  wizard "))->id,
              QStringLiteral("wizard"));
    for (const QString& id :
         {QStringLiteral("Wizard"), QString(), QStringLiteral("   "), QStringLiteral("kanban")}) {
        EXPECT_EQ(ScenarioLayoutTemplateRegistry::find(id), nullptr) << id.toStdString();
        EXPECT_EQ(ScenarioLayoutTemplateRegistry::constraintsFor(id), nullptr);
        EXPECT_FALSE(ScenarioLayoutTemplateRegistry::buildDocument(id, {}, Json::object(), {}));
    }
    const auto* constraints =
        ScenarioLayoutTemplateRegistry::constraintsFor(QStringLiteral("document-reader"));
    ASSERT_NE(constraints, nullptr);
    EXPECT_EQ(constraints->archetype, QStringLiteral("document-viewer"));
}

TEST(ScenarioLayoutTemplateRegistryTest, ABlankTitleAndNoOptionsLeaveTheirKeysOut) {
    const Json document = buildTemplate("scaffold", Json::object(), "   ", "");
    EXPECT_EQ(document["title"], "Scenario UI");
    EXPECT_EQ(document["screens"][0]["title"], "Scenario UI");
    EXPECT_EQ(document["layout"]["title"], "Scenario UI");
    EXPECT_FALSE(document.contains("description"));
    EXPECT_FALSE(document.contains("layoutOptions"));
    EXPECT_FALSE(document["layout"].contains("layoutOptions"));
    EXPECT_EQ(templateKeysOf(document["metadata"]),
              (QStringList{"layoutPreset", "templateId", "templateMode", "templateArchetype",
                           "visualIntent", "bestFor", "designDefaults", "slotRoles"}));
    EXPECT_EQ(document["metadata"]["templateArchetype"], "fixed-height-workbench");
    EXPECT_EQ(templateKeysOf(document["layout"]),
              (QStringList{"id", "type", "title", "description", "children", "layoutPreset",
                           "templateId", "templateMode", "templateArchetype", "visualIntent",
                           "designDefaults", "slotRoles"}));
}

TEST(ScenarioLayoutTemplateRegistryTest, TheRecorderThresholdFollowsTheOptionButTheStateDoesNot) {
    const Json defaults = buildTemplate("fixed-asr-bottom");
    const Json given = buildTemplate("fixed-asr-bottom", Json{{"charThreshold", 40}});
    for (const auto& [document, threshold] : {std::pair{defaults, 100}, std::pair{given, 40}}) {
        const Json& recorder = document["layout"]["children"][2]["children"][0]["children"][0];
        EXPECT_EQ(recorder["type"], "asrRecorder");
        EXPECT_EQ(recorder["charThreshold"], threshold);
        const Json options{{"charThreshold", threshold}};
        EXPECT_EQ(document["layoutOptions"], options);
        EXPECT_EQ(document["layout"]["layoutOptions"], options);
        EXPECT_EQ(document["metadata"]["layoutOptions"], options);
        EXPECT_EQ(document["state"]["char_threshold"], 100);
        EXPECT_EQ(document["screens"][0]["regions"], (Json{{"footer", Json::array()}}));
    }
}

TEST(ScenarioLayoutTemplateRegistryTest, GivenOptionsOverrideDefaultsKeyByKey) {
    const Json document =
        buildTemplate("master-detail", Json{{"extra", "x"}, {"masterWidth", 280}});
    EXPECT_EQ(document["layoutOptions"].dump(), R"({"masterWidth":280,"extra":"x"})");
    EXPECT_EQ(document["screens"][0]["layout"], "layout.master.detail");
    // A value that is no map counts as no options.
    EXPECT_EQ(buildTemplate("master-detail", Json::array({1}))["layoutOptions"],
              (Json{{"masterWidth", 320}}));
}

TEST(ScenarioLayoutTemplateRegistryTest, TheSplitPanesWeighOneToTwoWhateverTheLeftWidth) {
    for (const Json& options : {Json::object(), Json{{"leftWidth", 500}}}) {
        const Json document = buildTemplate("split-left-right", options);
        EXPECT_EQ(document["layout"]["ratios"], Json::array({1, 2}));
    }
    EXPECT_EQ(
        buildTemplate("split-left-right", Json{{"leftWidth", 500}})["layoutOptions"]["leftWidth"],
        500);
}

TEST(ScenarioLayoutTemplateRegistryTest, BuiltDocumentsShareNothing) {
    Json first = buildTemplate("top-tabs");
    const Json second = buildTemplate("top-tabs");
    first["layout"]["children"][1]["items"][0]["content"]["title"] = "changed";
    first["state"]["ui"]["screen"] = "other";
    EXPECT_EQ(buildTemplate("top-tabs"), second);
    EXPECT_NE(first, second);
}

TEST(ScenarioLayoutTemplateRegistryTest, TheWizardEntryEndsWithItsArchetypeConstraints) {
    const Json json = ScenarioLayoutTemplateRegistry::find(QStringLiteral("wizard"))->toJson();
    EXPECT_EQ(templateKeysOf(json).last(), QStringLiteral("constraints"));
    EXPECT_EQ(json["constraints"]["archetype"], "multi-step-flow");
    EXPECT_EQ(json["constraints"]["structureWhitelist"]["layoutRootTypes"],
              Json::array({"pageShell", "page-shell"}));
}

}  // namespace
