#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"

namespace {

using framework::Json;
using velmora::ScenarioLayoutTemplateRegistry;

QStringList textsOf(const Json& list) {
    QStringList out;
    for (const Json& item : list) out.append(QString::fromStdString(item.get<std::string>()));
    return out;
}

TEST(ScenarioLayoutTemplateConstraintsTest, ArchetypesAreNormalisedAndUnknownOnesAreGeneric) {
    EXPECT_EQ(
        ScenarioLayoutTemplateRegistry::constraintsForArchetype(QStringLiteral("  DashBoard "))
            .archetype,
        QStringLiteral("dashboard"));
    for (const QString& other :
         {QStringLiteral("kanban"), QStringLiteral("   "), QString(), QStringLiteral("generic")}) {
        const auto& generic = ScenarioLayoutTemplateRegistry::constraintsForArchetype(other);
        EXPECT_EQ(generic.archetype, QStringLiteral("generic")) << other.toStdString();
        EXPECT_EQ(generic.layoutRootTypes,
                  (QStringList{QStringLiteral("pageShell"), QStringLiteral("page-shell"),
                               QStringLiteral("split")}));
        EXPECT_EQ(generic.regionNames.size(), 21);
    }
}

TEST(ScenarioLayoutTemplateConstraintsTest, TheMultiStepFlowSerialisesItsGuidanceAndWhitelists) {
    const Json json =
        ScenarioLayoutTemplateRegistry::constraintsForArchetype(QStringLiteral("multi-step-flow"))
            .toJson();
    EXPECT_EQ(json["archetype"], "multi-step-flow");
    EXPECT_EQ(json["mustKeep"].size(), 5u);
    EXPECT_EQ(json["mustAvoid"].size(), 5u);
    EXPECT_EQ(json["mustKeep"][0], "step sequencing");
    EXPECT_EQ(json["mustAvoid"][4], "move confirmation actions into the scroll body");
    const Json& whitelist = json["structureWhitelist"];
    QStringList keys;
    for (auto it = whitelist.begin(); it != whitelist.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys,
              (QStringList{QStringLiteral("layoutRootTypes"), QStringLiteral("screenKeys"),
                           QStringLiteral("regionNames"), QStringLiteral("componentRootTypes"),
                           QStringLiteral("componentKeys")}));
    EXPECT_EQ(textsOf(whitelist["layoutRootTypes"]),
              (QStringList{QStringLiteral("pageShell"), QStringLiteral("page-shell")}));
    const QStringList regions = textsOf(whitelist["regionNames"]);
    EXPECT_EQ(regions.mid(regions.size() - 2),
              (QStringList{QStringLiteral("summary"), QStringLiteral("review")}));
}

TEST(ScenarioLayoutTemplateConstraintsTest, EveryArchetypeSharesTheScreenAndComponentWhitelists) {
    struct Case {
        const char* archetype;
        const char* root;
        qsizetype keep;
        qsizetype regions;
    };
    const Case cases[] = {{"fixed-height-workbench", "pageShell", 4, 6},
                          {"split-workspace", "split", 3, 16},
                          {"multi-view", "pageShell", 5, 11},
                          {"dashboard", "pageShell", 3, 10},
                          {"multi-step-flow", "pageShell", 5, 8},
                          {"document-viewer", "split", 3, 8},
                          {"review-console", "pageShell", 3, 8},
                          {"search-results", "pageShell", 3, 8},
                          {"master-detail", "split", 3, 10},
                          {"generic", "pageShell", 3, 21}};
    for (const Case& c : cases) {
        const auto& constraints = ScenarioLayoutTemplateRegistry::constraintsForArchetype(
            QString::fromLatin1(c.archetype));
        SCOPED_TRACE(c.archetype);
        EXPECT_EQ(constraints.archetype, QString::fromLatin1(c.archetype));
        EXPECT_EQ(constraints.layoutRootTypes.first(), QString::fromLatin1(c.root));
        EXPECT_EQ(constraints.mustKeep.size(), c.keep);
        EXPECT_EQ(constraints.regionNames.size(), c.regions);
        EXPECT_EQ(constraints.componentRootTypes.size(), 72);
        EXPECT_EQ(constraints.componentRootTypes.first(), QStringLiteral("alert"));
        EXPECT_EQ(constraints.componentRootTypes.last(), QStringLiteral("assessment.report"));
        EXPECT_EQ(constraints.screenKeys.size(), 17);
        EXPECT_EQ(constraints.componentKeys.size(), 49);
        EXPECT_EQ(constraints.componentKeys.last(), QStringLiteral("showComponentLibrary"));
    }
}

}  // namespace
