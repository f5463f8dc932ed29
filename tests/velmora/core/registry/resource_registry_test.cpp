#include "velmora/core/registry/resource_registry.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/skill_resource.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using models::ResourceUrn;
using testing_support::runTask;
using testing_support::writeFile;
using velmora::ResourceNamespace;
using velmora::ResourceRegistry;

std::shared_ptr<models::Resource> skill(const QString& name, QList<QString> provides = {},
                                        QList<QString> requires_ = {},
                                        QList<QString> exposes = {}) {
    models::ResourceManifest manifest;
    manifest.provides = std::move(provides);
    manifest.requires_ = std::move(requires_);
    for (const QString& urn : exposes) manifest.exposes.append(ResourceUrn::parse(urn));
    return std::make_shared<velmora::SkillResource>(
        ResourceUrn::parse("urn:drisk:skill:ns:" + name + "@1.0.0"), models::ResourceOrigin{},
        manifest, models::ResourceMetadata{});
}

QStringList namesOf(const QList<std::shared_ptr<models::Resource>>& resources) {
    QStringList names;
    for (const auto& r : resources) names.append(r->name());
    return names;
}

template <class T>
QStringList namesOf(const QList<T>& items) {
    QStringList names;
    for (const auto& item : items) names.append(item.name);
    return names;
}

class ResourceRegistryTest : public velmora_testing::HomeDirTest {
protected:
    velmora::UnifiedPathService& paths() { return velmora::UnifiedPathService::instance(); }
    QString system(const QString& relative) { return paths().getSystemDir() + "/" + relative; }
    QString account(const QString& relative) { return paths().getAccountDir("7") + "/" + relative; }
    void skillFile(const QString& path, const QString& name) {
        writeFile(path, "---\nname: " + name.toUtf8() + "\ndescription: d\n---\nbody");
    }
    ResourceRegistry registry{paths(), std::make_shared<velmora::PluginLoader>()};
};

TEST_F(ResourceRegistryTest, EdgesFollowTheBatchOrderAndTheManifests) {
    QSignalSpy changed(&registry, &ResourceRegistry::changed);
    registry.registerAll({skill("a", {}, {"cap"}), skill("b", {"cap"})});
    EXPECT_EQ(namesOf(registry.providingCapability("cap")), QStringList{"b"});
    EXPECT_EQ(registry.outgoingEdges("urn:drisk:skill:ns:a@1.0.0").size(), 1) << "a → b";
    registry.registerResource(skill("c", {}, {"late"}));
    registry.registerResource(skill("d", {"late"}));
    EXPECT_TRUE(registry.outgoingEdges("urn:drisk:skill:ns:c@1.0.0").isEmpty())
        << "a later provider adds no edge";
    registry.registerAll({});
    EXPECT_EQ(changed.count(), 4);

    const QString x = "urn:drisk:skill:ns:x@1.0.0";
    registry.registerResource(skill("e", {}, {}, {x, x, "urn:drisk:skill:ns:gone@1.0.0"}));
    EXPECT_TRUE(registry.exposedBy(ResourceUrn::parse("urn:drisk:skill:ns:e@1.0.0")).isEmpty());
    registry.registerResource(skill("x"));
    EXPECT_EQ(namesOf(registry.exposedBy(ResourceUrn::parse("urn:drisk:skill:ns:e@1.0.0"))),
              (QStringList{"x", "x"}));
    const int edges = registry.edgeCount();
    registry.registerResource(skill("e", {}, {}, {x}));
    EXPECT_EQ(registry.edgeCount(), edges - 2) << "only the new edges stay";
    EXPECT_TRUE(registry.exposedBy(ResourceUrn::parse("urn:drisk:skill:ns:none@1.0.0")).isEmpty());
}

TEST_F(ResourceRegistryTest, ActivationAndRuntimeAgentsNotifyOnlyOnChange) {
    QSignalSpy changed(&registry, &ResourceRegistry::changed);
    testing_support::LogCapture log;
    registry.activateMurn("m1");
    registry.activateMurn("m1");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(log.contains(
        "ResourceRegistry: activateMurn(m1) — bucket not found! available murn keys: []"));
    EXPECT_EQ(registry.activeMurnId(), QStringLiteral("m1"));
    registry.activateLanguage("zh");
    EXPECT_EQ(changed.count(), 1);
    velmora::VelmicAgent first;
    first.id = first.name = "planner";
    velmora::VelmicAgent second = first;
    second.description = "second";
    registry.registerRuntimeAgent(first);
    registry.registerRuntimeAgent(second);
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(registry.activeAgents().size(), 1);
    EXPECT_TRUE(registry.activeAgents().first().description.isEmpty()) << "the first one stays";
}

TEST_F(ResourceRegistryTest, APreloadReadsEveryNamespaceWithItsOwnLayout) {
    registry.activateLanguage("cst");
    for (const char* language : {"en", "zh"}) {
        skillFile(system(QStringLiteral("m1/%1/skills/deep/er/SKILL.md").arg(language)), "shared");
    }
    writeFile(system("m1/zh/skills/lower/skill.md"), "---\nname: ignored\ndescription: d\n---\n");
    writeFile(system("m1/zh/skills/plain/SKILL.md"), "---\nname: undescribed\n---\n");
    const QString pluginJson = R"({"name": "p", "version": "1.0.0", "description": "d"})";
    writeFile(system("m1/zh/plugins/p/plugin.json"), pluginJson.toUtf8());
    writeFile(system("m1/zh/plugins/p/skills/s.md"), "---\nname: from-plugin\n---\nBody");
    writeFile(system("m1/zh/plugins/p/agents/helper.md"), "---\nname: helper\n---\nPrompt");
    writeFile(account("plugins/p/plugin.json"), pluginJson.toUtf8());
    writeFile(account("plugins/p/skills/s.md"), "---\nname: from-plugin\n---\nBody");
    skillFile(account("murns/default/workspace/skills/draft/SKILL.md"), "draft");
    writeFile(system("m1/zh/scenarios/s1/SCENARIO.md"),
              "---\nscenarioId: s1\nversion: 2.0.0\nagentId: helper\nrequires: [kb.x]\n---\nP");

    testing_support::LogCapture log;
    QSignalSpy changed(&registry, &ResourceRegistry::changed);
    runTask(registry.preloadAll("7", "m1"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(registry.isPreloaded());
    QStringList keys;
    for (const auto& [key, bucket] : registry.fullInventory()) keys.append(key);
    keys.sort();
    EXPECT_EQ(keys,
              (QStringList{"account", "murn:default", "system:cst", "system:en", "system:zh"}));

    const auto zh = *registry.bucket(ResourceNamespace::system("zh"));
    EXPECT_EQ(namesOf(zh.skills()), (QStringList{"from-plugin", "shared"}));
    EXPECT_EQ(zh.skills().first().location, system("m1/zh/plugins/p/skills/s.md"));
    EXPECT_EQ(namesOf(zh.agents), QStringList{"helper"});
    EXPECT_TRUE(registry.bucket(ResourceNamespace::account())->taggedSkills.isEmpty())
        << "plug-in skills count only in system namespaces";
    const auto murn = *registry.bucket(ResourceNamespace::murn("default"));
    ASSERT_EQ(murn.taggedSkills.size(), 1);
    EXPECT_EQ(murn.taggedSkills.first().source, velmora::SkillSourceType::murnDraft);
    EXPECT_TRUE(log.contains(
        "Loaded murn:default: plugins=0, agents=0, scenarios=0, skills=0 committed + 1 draft"));
    EXPECT_TRUE(log.contains("Loaded system:cst: plugins=0, agents=0, scenarios=0, skills=0"));

    EXPECT_EQ(registry.byType(models::ResourceType::skill).size(), 3)
        << "one node for the skill both languages hold, one per plug-in skill, one draft";
    const auto scenario = registry.resourceAt("urn:drisk:scenario:local-sys:s1@2.0.0");
    ASSERT_TRUE(scenario);
    EXPECT_EQ(scenario->metadata().tags, QList<QString>{"agent:helper"});
    EXPECT_EQ(scenario->manifest().requires_, QList<QString>{"kb.x"});

    registry.activateLanguage("zh");
    registry.activateMurn("default");
    EXPECT_EQ(namesOf(registry.activeSkills()), (QStringList{"from-plugin", "shared", "draft"}));
    EXPECT_EQ(namesOf(registry.activeSkills({.includeActiveMurn = false})),
              (QStringList{"from-plugin", "shared"}));
    EXPECT_EQ(registry.activePlugins().size(), 2) << "system and account";

    registry.reset();
    EXPECT_EQ(
        registry.summary().toString(),
        QStringLiteral("ResourceInventorySummary(0 namespaces, 0 agents, 0 skills, 0 plugins, "
                       "0 scenarios, active: zh / no murn)"));
}

TEST_F(ResourceRegistryTest, AFreshInstallLoadsOnlyTheActiveLanguageAndAReloadKeepsOldNodes) {
    runTask(registry.preloadAll("7", "none-yet"));
    QStringList keys;
    for (const auto& [key, bucket] : registry.fullInventory()) keys.append(key);
    EXPECT_EQ(keys, (QStringList{"system:zh", "account"}));

    skillFile(account("skills/mine/SKILL.md"), "mine");
    runTask(registry.reloadNamespace(ResourceNamespace::account()));
    EXPECT_EQ(namesOf(registry.activeSkills()), QStringList{"mine"});
    QDir(account("skills/mine")).removeRecursively();
    runTask(registry.reloadNamespace(ResourceNamespace::account()));
    EXPECT_TRUE(registry.activeSkills().isEmpty());
    EXPECT_TRUE(registry.resourceAt("urn:drisk:skill:local-acct:mine@0.0.0"))
        << "nodes stay until reset";
}

TEST_F(ResourceRegistryTest, UnsafeTenantCodesAndMurnIdsNeverBecomePaths) {
    skillFile(paths().getAppDataRoot() + "/x/zh/skills/s/SKILL.md", "escaped");
    testing_support::LogCapture log;
    runTask(registry.preloadAll("7", "../x"));
    EXPECT_TRUE(registry.activeSkills().isEmpty());
    EXPECT_TRUE(log.contains("tenant code \"../x\" is no safe folder name"));

    QSignalSpy changed(&registry, &ResourceRegistry::changed);
    runTask(registry.reloadMurnNamespace("7", "../../7"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(registry.bucket(ResourceNamespace::murn("../../7")));
}

}  // namespace
