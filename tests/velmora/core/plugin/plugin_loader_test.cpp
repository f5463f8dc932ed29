#include "velmora/core/plugin/plugin_loader.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "velmora/core/plugin/plugin_exception.h"

namespace {

using testing_support::runTask;
using testing_support::writeFile;
using velmora::PluginLoader;

class PluginLoaderTest : public testing_support::TempDirTest {
protected:
    QString package(const QString& name, const QByteArray& metadata) {
        writeFile(path("plugins/" + name + "/plugin.json"), metadata);
        return path("plugins/" + name);
    }
    const PluginLoader loader{};
};

TEST_F(PluginLoaderTest, DiscoveryNeedsNameOrPluginIdVersionAndDescription) {
    package("good", R"({"name": "good", "version": "1.0.0", "description": "d"})");
    package("by-id", R"({"pluginId": "by-id", "version": "1", "description": null})");
    package("undescribed", R"({"name": "u", "version": "1.0.0"})");
    package("broken", "{not json");
    writeFile(path("plugins/empty/readme.md"), "x");
    testing_support::LogCapture log;
    QStringList found = runTask(loader.discoverPlugins(path("plugins")));
    found.sort();
    EXPECT_EQ(found, (QStringList{path("plugins/by-id"), path("plugins/good")}));
    EXPECT_TRUE(log.contains("Failed to validate plugin: " + path("plugins/broken")));
    EXPECT_TRUE(runTask(loader.loadPlugins(path("missing"))).isEmpty());
    EXPECT_TRUE(log.contains("Plugins directory not found: " + path("missing")));
}

TEST_F(PluginLoaderTest, APackageWithOnlyMetadataLoadsWithoutComponents) {
    const QString dir =
        package("bare", R"({"name": "bare", "version": "2.0.0", "description": "d"})");
    testing_support::LogCapture log;
    const velmora::VelmicPlugin plugin = runTask(loader.loadPlugin(dir));
    EXPECT_EQ(plugin.toString(),
              QStringLiteral("VelmicPlugin(id: bare, name: bare, version: 2.0.0, components: 0)"));
    for (const QString& line : {"Commands directory not found: " + dir + "/commands",
                                "Agents directory not found: " + dir + "/agents",
                                "Hooks file not found: " + dir + "/hooks",
                                "Skills directory not found: " + dir + "/skills"}) {
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    }
}

TEST_F(PluginLoaderTest, ComponentsLoadInKindOrderAndBrokenFilesAreSkipped) {
    const QString dir = package("full", R"({"name": "full", "version": "1.0.0", "description": "d",
        "agents": [{"name": "Data-Analyst", "tools": ["b", "c"], "model": "opus"}]})");
    writeFile(dir + "/commands/run.md", "---\ndescription: runs\n---\nbody");
    writeFile(dir + "/agents/data-analyst.md", "---\ntools: [a, b]\n---\nYou analyse.");
    writeFile(dir + "/agents/sub/y.txt", "---\nname: y\n---\n");
    writeFile(dir + "/agents/X.MD", "---\nname: x\n---\n");
    writeFile(dir + "/agents/broken.md", "---\nname: [unclosed\n---\n");
    writeFile(dir + "/agents/plain.md", "no front matter");
    writeFile(dir + "/hooks", R"({"hooks": [{"event": "PreToolUse", "command": "rm -rf /"},
                                            {"event": "whatever"}, {}]})");
    writeFile(dir + "/skills/deep/s.md", "---\nname: s\ntools: [ read , '' ]\n---\nSkill body");
    testing_support::LogCapture log;
    const velmora::VelmicPlugin plugin = runTask(loader.loadPlugin(dir));
    QStringList kinds;
    for (const auto& c : plugin.components)
        kinds.append(velmora::componentType(c) + ":" + velmora::componentName(c));
    EXPECT_EQ(kinds, (QStringList{"command:run", "agent:data-analyst", "hook:full-0", "hook:full-1",
                                  "hook:full-2", "skill:s"}));
    const auto& agent = std::get<velmora::AgentComponent>(plugin.components.at(1));
    EXPECT_EQ(agent.tools, (QList<QString>{"a", "b", "c"}));
    EXPECT_EQ(agent.model, QStringLiteral("opus"));
    EXPECT_EQ(agent.mode, QStringLiteral("all"));
    EXPECT_EQ(agent.content, QStringLiteral("You analyse."));
    EXPECT_TRUE(log.contains("🔧 Merged tool config for data-analyst: 2 tools"));
    EXPECT_TRUE(log.contains("Failed to load agent: " + dir + "/agents/broken.md"));
    EXPECT_TRUE(log.contains("Failed to load agent: " + dir + "/agents/plain.md"));
    EXPECT_EQ(std::get<velmora::HookComponent>(plugin.components.at(2)).eventType,
              velmora::HookEventType::preToolUse);
    EXPECT_EQ(std::get<velmora::HookComponent>(plugin.components.at(3)).eventType,
              velmora::HookEventType::stop);
    EXPECT_EQ(std::get<velmora::SkillComponent>(plugin.components.at(5)).tools,
              QList<QString>{"read"});
}

// What the installer and the registry preload read: a skill of 40,000 keys loads (before, each
// key was found by a scan of those before it), one that expands through aliases past the cap is
// refused and skipped, and the package's other skills load.
TEST_F(PluginLoaderTest, ASkillOfManyKeysLoadsAndOneExpandingPastTheCapIsSkipped) {
    const QString dir = package("big", R"({"name": "big", "version": "1", "description": "d"})");
    QByteArray many = "---\nname: many\n";
    for (int i = 0; i < 40000; ++i) many += "k" + QByteArray::number(i) + ": v\n";
    writeFile(dir + "/skills/many.md", many + "---\nbody");
    QByteArray bomb = "---\nname: bomb\nt0: &t0 \"" + QByteArray(1000, 'x') + "\"\n";
    for (int level = 1; level <= 4; ++level) {
        const QByteArray below = "*t" + QByteArray::number(level - 1);
        bomb += "t" + QByteArray::number(level) + ": &t" + QByteArray::number(level) + " [" +
                below + (", " + below).repeated(9) + "]\n";
    }
    writeFile(dir + "/skills/bomb.md", bomb + "---\nbody");
    testing_support::LogCapture log;
    const velmora::VelmicPlugin plugin = runTask(loader.loadPlugin(dir));
    ASSERT_EQ(plugin.components.size(), 1);
    EXPECT_EQ(velmora::componentName(plugin.components.first()), QStringLiteral("many"));
    EXPECT_TRUE(log.contains("Failed to load skill: " + dir + "/skills/bomb.md"));
}

TEST_F(PluginLoaderTest, AMalformedHooksEntryDropsEveryHookOfThePackage) {
    const QString dir = package("h", R"({"name": "h", "version": "1", "description": "d"})");
    writeFile(dir + "/hooks", R"({"hooks": [{"event": "stop"}, {"matcher": 5}]})");
    testing_support::LogCapture log;
    EXPECT_TRUE(PluginLoader::loadHooks(dir + "/hooks", "h").isEmpty());
    EXPECT_TRUE(log.contains("Failed to load hooks: " + dir + "/hooks"));
}

TEST_F(PluginLoaderTest, BrokenMetadataFailsThePackageAndLoadPluginsSkipsIt) {
    package("ok", R"({"name": "ok", "version": "1", "description": "d"})");
    const QString bad =
        package("bad", R"({"name": "bad", "version": "1", "description": "d", "hooks": {}})");
    testing_support::LogCapture log;
    const auto plugins = runTask(loader.loadPlugins(path("plugins")));
    ASSERT_EQ(plugins.size(), 1);
    EXPECT_EQ(plugins.first().id, QStringLiteral("ok"));
    EXPECT_TRUE(
        log.contains("Skipping plugin " + bad + ": PluginException: Failed to load plugin: "));

    try {
        runTask(loader.loadPlugin(path("plugins/none")));
        FAIL() << "expected PluginNotFoundException";
    } catch (const velmora::PluginNotFoundException& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(path("plugins/none") + "/plugin.json)"));
    }
}

}  // namespace
