#include "velmora/core/registry/plugin_agent_registrar.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/platform/service_locator.h"
#include "support/log_capture.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/stores/agent_execution_store.h"

namespace {

velmora::VelmicPlugin pluginWith(const QString& id, const QList<QString>& agentNames) {
    velmora::VelmicPlugin plugin;
    plugin.id = plugin.name = id;
    for (const QString& name : agentNames) {
        velmora::AgentComponent agent;
        agent.name = name;
        agent.description = id;
        plugin.components.append(agent);
    }
    plugin.components.append(velmora::CommandComponent{"cmd", ""});
    return plugin;
}

class PluginAgentRegistrarTest : public ::testing::Test {
protected:
    void TearDown() override { framework::getIt().reset(); }
    velmora::ResourceRegistry registry{velmora::UnifiedPathService::instance(),
                                       std::make_shared<velmora::PluginLoader>()};
    velmora::PluginAgentRegistrar registrar;
};

TEST_F(PluginAgentRegistrarTest, AgentsRegisterOnceFromTheFirstPluginAndTheListIsRefreshed) {
    auto store = std::make_shared<velmora::AgentExecutionStore>(framework::getIt());
    framework::getIt().registerSingleton(store);
    framework::getIt().registerAlias<velmora::AgentRoster, velmora::AgentExecutionStore>();
    const qsizetype builtIn = store->agents().size();
    QSignalSpy listChanges(store.get(), &velmora::AgentExecutionStore::agentsChanged);
    testing_support::LogCapture log;

    registrar.registerFromPlugins(
        {pluginWith("a", {"planner"}), pluginWith("b", {"planner", "writer"})}, registry);
    EXPECT_TRUE(log.contains("PluginAgentRegistrar: agent already registered: planner"));
    EXPECT_EQ(store->agentRegistry()->getAgent("planner")->description, QStringLiteral("a"));
    EXPECT_EQ(store->agents().size(), builtIn + 2);
    EXPECT_EQ(registry.activeAgents().size(), 2) << "runtime agents of the registry";
    EXPECT_EQ(listChanges.count(), 2) << "cleared, then refilled";
    EXPECT_TRUE(
        log.contains(QStringLiteral("PluginAgentRegistrar: registered 2 plugin agents (total: %1)")
                         .arg(builtIn + 2)));

    registrar.registerFromPlugins({}, registry);
    EXPECT_EQ(listChanges.count(), 4);
    EXPECT_TRUE(
        log.contains(QStringLiteral("PluginAgentRegistrar: registered 0 plugin agents (total: %1)")
                         .arg(builtIn + 2)));
}

TEST_F(PluginAgentRegistrarTest, WithoutAnExecutionStoreNothingIsTouched) {
    testing_support::LogCapture log;
    registrar.registerFromPlugins({pluginWith("a", {"planner"})}, registry);
    EXPECT_TRUE(registry.activeAgents().isEmpty());
    EXPECT_TRUE(log.contains("PluginAgentRegistrar: AgentExecutionStore not registered, skipping"));
}

}  // namespace
