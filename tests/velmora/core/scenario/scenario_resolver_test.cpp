#include "velmora/core/scenario/scenario_resolver.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/scenario_package_resolver.h"
#include "velmora/core/scenario/scenario_type_resolver.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ScenarioResolution;
using velmora::ScenarioResolver;
using velmora::SkillInfo;
using velmora::VelmicAgent;
using velmora::VelmicScenario;

VelmicScenario scenarioOf(const Json& definition) {
    return VelmicScenario::fromJson(definition, QStringLiteral("/pkg/s/SCENARIO.md"));
}

SkillInfo localSkill(const QString& name, QList<QString> tags = {}) {
    SkillInfo skill;
    skill.name = name;
    skill.description = QStringLiteral("local");
    skill.tags = std::move(tags);
    return skill;
}

VelmicAgent localAgent(const QString& id) {
    VelmicAgent agent;
    agent.id = agent.name = id;
    agent.description = QStringLiteral("local");
    return agent;
}

template <class T>
QStringList describe(const QList<T>& items) {
    QStringList out;
    for (const T& item : items) out.append(item.name + u'@' + item.description);
    return out;
}

// A registry with a system namespace (zh), the account namespace and two personal agents' ones.
class ScenarioResolverTest : public velmora_testing::HomeDirTest {
protected:
    void SetUp() override {
        HomeDirTest::SetUp();
        const QString system = paths().getSystemDir() + "/m1/zh";
        const QString account = paths().getAccountDir("7");
        agentFile(system + "/agents/planner.json", "planner", "system");
        agentFile(account + "/agents/planner.json", "planner", "account");
        agentFile(account + "/agents/writer.json", "writer", "account");
        agentFile(account + "/murns/m1/agents/helper.json", "helper", "murn");
        skillFile(system + "/skills/shared/SKILL.md", "shared", "system", "[t1]");
        skillFile(account + "/skills/shared/SKILL.md", "shared", "account", "[t1]");
        skillFile(account + "/skills/acct/SKILL.md", "acct", "account", "[t2]");
        skillFile(account + "/murns/m1/skills/notes/SKILL.md", "notes", "murn", "[t1, t2]");
        skillFile(account + "/murns/m2/skills/other/SKILL.md", "other", "murn2", "[t1]");
        runTask(registry->preloadAll("7", "m1"));
        registry->activateMurn("m2");
    }

    static velmora::UnifiedPathService& paths() { return velmora::UnifiedPathService::instance(); }
    static void agentFile(const QString& path, const char* id, const char* description) {
        writeFile(path, QByteArray(R"({"id": ")") + id + R"(", "description": ")" + description +
                            R"("})");
    }
    static void skillFile(const QString& path, const char* name, const char* description,
                          const char* tags) {
        writeFile(path, QByteArray("---\nname: ") + name + "\ndescription: " + description +
                            "\ntags: " + tags + "\n---\nbody");
    }

    std::shared_ptr<velmora::ResourceRegistry> registry =
        std::make_shared<velmora::ResourceRegistry>(paths(),
                                                    std::make_shared<velmora::PluginLoader>());
};

TEST_F(ScenarioResolverTest, ResolvesAgainstPackageAndAllThreeNamespacesWithTheFullContextMap) {
    const auto scenario = scenarioOf(
        Json{{"scenarioId", "intake"},
             {"name", "Intake"},
             {"version", "1.2.0"},
             {"groupId", "g"},
             {"agentId", "planner"},
             {"description", "d"},
             {"tools", {"read"}},
             {"deniedTools", {"shell"}},
             {"output", {{"format", "json"}, {"schemaId", "intake.v1"}, {"eventName", "done"}}},
             {"ui", {{"screens", Json::array()}}},
             {"skillScope",
              {{"includeIds", {"local:mine", "acct", "ghost"}},
               {"includeTags", {"t1", "nope"}},
               {"excludeTags", {"t2"}},
               {"excludeIds", {"local:mine"}}}},
             {"content", "prompt"}});
    const ScenarioResolver resolver(registry);
    ScenarioResolver::Options options;
    options.murnId = QStringLiteral("m1");
    options.localAgents = {localAgent("b-local"), localAgent("a-local")};
    options.localSkills = {localSkill("mine", {"t9"}), localSkill("zeta", {"t1"})};
    options.packageWarnings = {QStringLiteral("from the package")};
    testing_support::LogCapture log;
    const ScenarioResolution resolution = resolver.resolve(scenario, std::nullopt, options);

    ASSERT_TRUE(resolution.agent);
    EXPECT_EQ(resolution.agent->description, QStringLiteral("system"));  // system before account
    // "acct" and "notes" carry the excluded tag t2, "mine" is excluded by id; murn m2 is not asked.
    EXPECT_EQ(describe(resolution.resolvedSkills), (QStringList{"shared@system", "zeta@local"}));
    EXPECT_FALSE(resolution.isValid());
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Failed to fully resolve scenario intake: Scenario \"intake\" references missing skill "
        "\"ghost\"")));

    const Json expected = {
        {"scenarioId", "intake"},
        {"scenarioName", "Intake"},
        {"scenarioVersion", "1.2.0"},
        {"scenarioGroupId", "g"},
        {"scenarioAgentId", "planner"},
        {"scenarioOutputFormat", "json"},
        {"scenarioUi", {{"screens", Json::array()}}},
        {"scenarioOutputSchemaId", "intake.v1"},
        {"scenarioOutputEventName", "done"},
        {"scenarioTools", {"read"}},
        {"scenarioDeniedTools", {"shell"}},
        {"scenarioSkillIds", {"local:mine", "acct", "ghost"}},
        {"scenarioSkillTags", {"t1", "nope"}},
        {"scenarioDeniedSkillIds", {"local:mine"}},
        {"scenarioDeniedSkillTags", {"t2"}},
        {"scenarioIncludeAllActiveSkills", false},
        {"scenarioWarnings",
         {"from the package", "Scenario \"intake\" includes unknown skill tag \"nope\""}},
        {"scenarioErrors", {"Scenario \"intake\" references missing skill \"ghost\""}},
        {"scenarioResolvedAgentId", "planner"},
        {"scenarioResolvedSkillIds", {"shared", "zeta"}},
        {"scenarioLocalAgentIds", {"b-local", "a-local"}},
        {"scenarioLocalSkillIds", {"mine", "zeta"}},
    };
    EXPECT_EQ(resolution.toContextMap().dump(), expected.dump());

    // Without a murn id the registry's active personal agent (m2) is asked, unless turned off.
    options = {};
    const auto active = resolver.resolve(scenarioOf(Json{{"skillTags", {"t1"}}}), "zh", options);
    EXPECT_EQ(describe(active.resolvedSkills), (QStringList{"other@murn2", "shared@system"}));
    options.includeActiveMurn = false;
    const auto bare = resolver.resolve(scenarioOf(Json{{"skillTags", {"t1"}}}), "zh", options);
    EXPECT_EQ(describe(bare.resolvedSkills), QStringList{"shared@system"});
    EXPECT_EQ(bare.toContextMap()["scenarioResolvedAgentId"], nullptr);
    EXPECT_FALSE(bare.toContextMap().contains("scenarioGroupId"));
}

TEST_F(ScenarioResolverTest, ReferencesFindLocalItemsFirstAndLocalPrefixesOnlyThem) {
    const ScenarioResolver resolver(registry);
    ScenarioResolver::Options options;
    options.localAgents = {localAgent("planner"), localAgent("planner")};
    options.localSkills = {localSkill("shared")};
    const struct {
        const char* label;
        Json definition;
        QStringList skills;
        QString agent;  // empty: none
        QStringList errors;
    } rows[] = {
        {"a plain reference prefers the package's item",
         {{"agentId", "planner"}, {"skillIds", {"shared"}}},
         {"shared@local"},
         "local",
         {}},
        {"a local reference never reaches the registry",
         {{"agentId", "local:writer"}, {"skillIds", {" local:acct "}}},
         {},
         "",
         {"Scenario \"s\" references missing agent \"local:writer\"",
          "Scenario \"s\" references missing skill \" local:acct \""}},
        {"no agent id, no agent and no error",
         {{"capabilities", {{"primaryAgentId", "planner"}}}},
         {},
         "",
         {}},
        {"include all active, minus a local-prefixed exclusion of a registry skill",
         {{"skillScope", {{"includeAllActive", true}, {"excludeIds", {"local:acct"}}}}},
         {"other@murn2", "shared@local"},
         "",
         {}},
        {"a skill included by id and excluded by tag",
         {{"skillScope", {{"includeIds", {"acct"}}, {"excludeTags", {"t2"}}}}},
         {},
         "",
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Json definition = row.definition;
        definition["scenarioId"] = "s";
        const auto resolution = resolver.resolve(scenarioOf(definition), std::nullopt, options);
        EXPECT_EQ(describe(resolution.resolvedSkills), row.skills);
        EXPECT_EQ(resolution.agent ? resolution.agent->description : QString(), row.agent);
        EXPECT_EQ(QStringList(resolution.errors), row.errors);
    }

    // Without a registry only the package's skills are active.
    const ScenarioResolver alone;
    const auto all = alone.resolve(scenarioOf(Json{{"skillScope", {{"includeAllActive", true}}}}),
                                   std::nullopt, options);
    EXPECT_EQ(describe(all.resolvedSkills), QStringList{"shared@local"});
}

TEST(ScenarioResolverWarningsTest, WeakDefinitionsAreWarnedAboutInOrder) {
    const QString complete = R"({"groupId": "g", "description": "d", "content": "p",
                                 "skillIds": ["x"], "deniedSkillIds": ["y"]})";
    const struct {
        const char* label;
        Json extra;
        QStringList warnings;
    } rows[] = {
        {"complete, legacy lists count as a scope", Json::object(), {}},
        {"nothing set",
         {{"groupId", " "},
          {"description", ""},
          {"content", ""},
          {"skillIds", nullptr},
          {"deniedSkillIds", nullptr}},
         {"has no explicit skill scope", "is missing groupId", "is missing description",
          "has an empty system prompt"}},
        {"json without any schema, strict",
         {{"output", {{"format", "json"}, {"strict", true}}}},
         {"expects JSON output but has no schemaId or jsonSchema",
          "expects JSON output but has no output eventName"}},
        {"strict json with a schema id only",
         {{"output",
           {{"format", "json"}, {"strict", true}, {"schemaId", "s"}, {"eventName", "e"}}}},
         {"uses strict JSON output without an inline jsonSchema"}},
        {"text with an event name and a UI",
         {{"output", {{"eventName", "e"}}}, {"ui", Json::object()}},
         {"uses text output but declares structured output fields",
          "declares UI DSL while output format is text"}},
    };
    const ScenarioResolver resolver;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Json definition = framework::json::parse(complete);
        definition["scenarioId"] = "w";
        for (auto it = row.extra.begin(); it != row.extra.end(); ++it) definition[it.key()] = *it;
        const auto resolution = resolver.resolve(scenarioOf(definition), std::nullopt);
        QStringList expected;
        for (const QString& phrase : row.warnings) expected.append("Scenario \"w\" " + phrase);
        EXPECT_EQ(QStringList(resolution.warnings), expected);
    }
}

class ScenarioPackageResolverTest : public velmora_testing::HomeDirTest {};

TEST_F(ScenarioPackageResolverTest, LoadsSortedLocalAgentsAndSkillsWithWarnings) {
    writeFile(path("pkg/SCENARIO.md"), "---\nid: s\n---\n");
    writeFile(path("pkg/agents/z.json"), R"({"id": "zed"})");
    writeFile(path("pkg/agents/a.json"), R"({"id": "alpha"})");
    writeFile(path("pkg/skills/b/SKILL.md"), "---\nname: beta\ndescription: first\n---\n");
    writeFile(path("pkg/skills/a/SKILL.md"), "---\nname: alpha\ndescription: d\n---\n");
    writeFile(path("pkg/skills/c/deeper/SKILL.md"), "---\nname: beta\ndescription: second\n---\n");
    writeFile(path("pkg/skills/bad/SKILL.md"), "no front matter");
    writeFile(path("pkg/skills/a/skill.md"), "---\nname: ignored\ndescription: d\n---\n");
    const auto scenario = VelmicScenario::fromFile(path("pkg/SCENARIO.md"), "---\nid: s\n---\n");

    const auto package = runTask(velmora::ScenarioPackageResolver().load(scenario));
    EXPECT_EQ(package.localAgentIds(), (QList<QString>{"alpha", "zed"}));
    EXPECT_EQ(package.localSkillIds(), (QList<QString>{"alpha", "beta"}));
    EXPECT_EQ(package.warnings.size(), 2);
    EXPECT_TRUE(package.warnings.contains("Invalid scenario-local skill file: " +
                                          path("pkg/skills/bad/SKILL.md")));
    // The file listed later wins, whichever it is.
    const QString winner = package.skills[1].location;
    EXPECT_TRUE(package.warnings.contains("Duplicate scenario-local skill \"beta\" at " + winner +
                                          "; using the later file"));

    const velmora::ScenarioPackageResolver failing(
        [](const QString&) -> QCoro::Task<QList<VelmicAgent>> {
            throw std::runtime_error("disk gone");
            co_return QList<VelmicAgent>{};
        });
    const auto withoutAgents = runTask(failing.load(scenario));
    EXPECT_TRUE(withoutAgents.agents.isEmpty());
    EXPECT_EQ(withoutAgents.warnings.first(),
              QStringLiteral("Failed to load scenario-local agents: disk gone"));
    EXPECT_EQ(withoutAgents.skills.size(), 2);

    for (const QString& location :
         {QString(), QStringLiteral("https://host/pkg/SCENARIO.md"), path("missing/SCENARIO.md")}) {
        VelmicScenario elsewhere = scenario;
        elsewhere.location = location;
        const auto empty = runTask(velmora::ScenarioPackageResolver().load(elsewhere));
        EXPECT_TRUE(empty.agents.isEmpty() && empty.skills.isEmpty() && empty.warnings.isEmpty())
            << location.toStdString();
    }
}

TEST(ScenarioTypeResolverTest, TypesAndTheCardWorkflowQuery) {
    const struct {
        Json definition;
        int type;
        bool card;
    } rows[] = {
        {{{"scenarioId", "x-mdt-creative-bench"}}, 3, false},
        {{{"scenarioId", "Creative-Bench-1"}, {"scenarioType", 0}}, 0, false},
        {{{"scenarioId", "ward-round"}}, 7, false},
        {{{"scenarioId", "plain"}}, 0, false},
        {{{"scenarioId", "c"},
          {"scenarioType", 8},
          {"capabilities", {{"delivery", {{"renderer", "scenario-card"}}}}}},
         8,
         true},
        {{{"scenarioId", "c"},
          {"scenarioType", 8},
          {"capabilities", {{"delivery", {{"renderer", "other"}}}}}},
         8,
         false},
        {{{"scenarioId", "c"}, {"scenarioType", 8}}, 8, false},
        {{{"scenarioId", "my-creative-bench"}}, 8, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.definition.dump());
        const auto scenario = scenarioOf(row.definition);
        EXPECT_EQ(velmora::ScenarioTypeResolver::resolve(scenario), row.type);
        EXPECT_EQ(velmora::ScenarioWorkbenchQuery::cardWorkflow().matches(scenario), row.card);
    }
    const velmora::ScenarioWorkbenchQuery byFragment{8, "scenario-card", {" Creative "}};
    EXPECT_TRUE(byFragment.matches(scenarioOf(Json{{"scenarioId", "my-creative-bench"}})));
}

}  // namespace
