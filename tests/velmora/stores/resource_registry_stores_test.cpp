#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/stores/resource_observability_store.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using testing_support::runTask;
using testing_support::writeFile;

class ResourceRegistryStoreTest : public velmora_testing::HomeDirTest {
protected:
    QString systemDir() { return velmora::UnifiedPathService::instance().getSystemDir() + "/zh"; }
    void addSkill(const QString& name) {
        writeFile(systemDir() + "/skills/" + name + "/SKILL.md",
                  "---\nname: " + name.toUtf8() + "\ndescription: d\n---\nbody");
    }
};

TEST_F(ResourceRegistryStoreTest,
       MirrorsALoadedRegistryOnceAttachedAndKeepsTheListsAfterDetaching) {
    addSkill("pdf-reader");
    writeFile(systemDir() + "/plugins/p/plugin.json",
              R"({"name": "p", "version": "1.0.0", "description": "d"})");
    writeFile(systemDir() + "/scenarios/s/SCENARIO.md", "---\nid: s\n---\nprompt");
    auto registry = std::make_shared<velmora::ResourceRegistry>(
        velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
    velmora::ResourceRegistryStore store;
    QSignalSpy mirrored(&store, &velmora::ResourceRegistryStore::mirrored);
    store.attachRegistry(registry);
    store.attachRegistry(registry);
    EXPECT_TRUE(store.skills().isEmpty()) << "not loaded yet";
    EXPECT_FALSE(store.isLoaded());

    runTask(registry->preloadAll(QStringLiteral("7"), QString()));
    EXPECT_EQ(mirrored.count(), 1) << "one listener";
    EXPECT_TRUE(store.isLoaded());
    ASSERT_EQ(store.skills().size(), 1);
    EXPECT_EQ(store.skills().first().name, QStringLiteral("pdf-reader"));
    ASSERT_EQ(store.plugins().size(), 1);
    EXPECT_EQ(store.plugins().first().id, QStringLiteral("p"));
    ASSERT_EQ(store.scenarios().size(), 1);
    EXPECT_EQ(store.scenarios().first().id, QStringLiteral("s"));

    addSkill("triage");
    store.detachRegistry();
    runTask(registry->reloadNamespace(velmora::ResourceNamespace::system("zh")));
    EXPECT_EQ(mirrored.count(), 1) << "no change is followed after detaching";
    EXPECT_EQ(store.activeSkills().size(), 1) << "the last mirror";

    // Attaching a loaded registry mirrors at once; a reset to not loaded keeps the lists.
    store.attachRegistry(registry);
    EXPECT_EQ(store.skills().size(), 2);
    registry->reset();
    EXPECT_EQ(store.skills().size(), 2);
    EXPECT_TRUE(store.isLoaded()) << "never reset";
}

TEST(ResourceObservabilityStoreTest, GroupsRecordedCallsBySessionThenAgent) {
    velmora::ResourceObservabilityStore store;
    int heard = 0;
    QObject::connect(&store, &velmora::ResourceObservabilityStore::changed, [&] { ++heard; });
    velmora::ResourceCallRecord first;
    first.resourceId = "r1";
    first.sessionId = "s1";
    first.agentId = "a1";
    velmora::ResourceCallRecord second = first;
    second.resourceId = "r2";
    store.record(first);
    store.record(second);
    EXPECT_EQ(heard, 2);
    const QList<velmora::ResourceCallNode> roots = store.buildCausalTree();
    ASSERT_EQ(roots.size(), 1);
    EXPECT_EQ(roots[0].key, "session:s1");
    EXPECT_EQ(roots[0].label, "s1");
    ASSERT_EQ(roots[0].children.size(), 1);
    EXPECT_EQ(roots[0].children[0].key, "agent:a1");
    EXPECT_EQ(roots[0].children[0].label, "a1");
    EXPECT_EQ(roots[0].children[0].children.size(), 2);
}

TEST(ResourceObservabilityStoreTest, AFreshStoreHasNothingToReport) {
    velmora::ResourceObservabilityStore store;
    EXPECT_TRUE(store.callHistory().isEmpty());
    EXPECT_EQ(store.averageDuration(), std::nullopt);
    EXPECT_TRUE(store.statsByType().isEmpty());
    EXPECT_EQ(store.totalCalls(), 0);
    EXPECT_EQ(store.succeededCalls(), 0);
    EXPECT_EQ(store.failedCalls(), 0);
    for (auto d : {velmora::ResourceObservabilityStore::Dimension::session,
                   velmora::ResourceObservabilityStore::Dimension::murn,
                   velmora::ResourceObservabilityStore::Dimension::agent}) {
        EXPECT_TRUE(store.dimensionCounts(d).isEmpty());
    }
    EXPECT_TRUE(store.buildCausalTree().isEmpty());
    int heard = 0;
    QObject::connect(&store, &velmora::ResourceObservabilityStore::changed, [&] { ++heard; });
    store.dispose();
    Q_EMIT store.changed();
    EXPECT_EQ(heard, 0) << "listeners dropped";
}

}  // namespace
