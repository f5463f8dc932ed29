#include "velmora/stores/agent_execution_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/core/clock.h"
#include "framework/platform/service_locator.h"
#include "support/run_task.h"
#include "velmora/core/agent/agent_system_prompt.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/core/skills/skill_info.h"

namespace {

using testing_support::runTask;
using velmora::AgentExecutionStore;
using velmora::ScenarioResolution;
using velmora::SkillInfo;
using velmora::VelmicAgent;
using velmora::VelmicScenario;

// Answers a resolution naming the scenario and counts how often it was asked.
class CountingResolver : public velmora::ScenarioResolver {
public:
    explicit CountingResolver(int* calls) : _calls(calls) {}
    ScenarioResolution resolve(const VelmicScenario& scenario, const std::optional<QString>&,
                               const Options&) const override {
        ++*_calls;
        ScenarioResolution resolution{scenario};
        resolution.resolvedSkills = {SkillInfo{.name = QStringLiteral("fresh-skill")}};
        return resolution;
    }

private:
    int* _calls;
};

VelmicAgent agent(const QString& id, const QString& prompt, QList<QString> tools = {}) {
    VelmicAgent a;
    a.id = id;
    a.name = id + QStringLiteral(" agent");
    a.systemPrompt = prompt;
    a.tools = std::move(tools);
    a.mode = velmora::AgentMode::primary;
    return a;
}

VelmicScenario scenario(const QString& version) {
    VelmicScenario s;
    s.id = QStringLiteral("triage");
    s.name = QStringLiteral("Triage");
    s.version = version;
    return s;
}

class AgentExecutionStoreTest : public ::testing::Test {
protected:
    AgentExecutionStoreTest() {
        // Tuesday 3 March 2026, 09:05 local time.
        framework::Clock::setFixed(QDateTime(QDate(2026, 3, 3), QTime(9, 5)));
        locator.registerFactory<velmora::ScenarioResolver>(
            [this] { return std::make_shared<CountingResolver>(&resolverCalls); });
    }
    ~AgentExecutionStoreTest() override { framework::Clock::setFixed(std::nullopt); }

    static QString timeBlock() {
        return QStringLiteral(
            "<current_time>\nDate & Time: 2026-03-03 09 (Tuesday)\n</current_time>");
    }

    int resolverCalls = 0;
    framework::ServiceLocator locator;
};

TEST_F(AgentExecutionStoreTest, NewStoreSelectsGeneralAndAppendsTimeAndCitationBlocks) {
    AgentExecutionStore store(locator);
    ASSERT_TRUE(store.selectedBuiltinAgent());
    EXPECT_EQ(store.selectedBuiltinAgent()->id, QStringLiteral("general"));
    EXPECT_EQ(store.agents().size(), store.allAgents().size());
    EXPECT_EQ(store.effectiveSystemPrompt(), store.selectedBuiltinAgent()->systemPrompt + "\n\n" +
                                                 timeBlock() + "\n\n" +
                                                 velmora::dataProvenanceCitationBlock());
    EXPECT_EQ(
        AgentExecutionStore::currentTimeBlock(QDateTime(QDate(2026, 3, 8), QTime(23, 59))),
        QStringLiteral("<current_time>\nDate & Time: 2026-03-08 23 (Sunday)\n</current_time>"));
}

TEST_F(AgentExecutionStoreTest, AgentWithoutWriteFileNeverGetsTheCitationBlock) {
    AgentExecutionStore store(locator);
    store.agentRegistry()->registerAgent(agent(QStringLiteral("reader"), QString()));
    store.selectBuiltinAgent(QStringLiteral("reader"));
    store.setSystemPromptExtension(QStringLiteral("EXT"));
    store.selectScenario(scenario(QStringLiteral("1")));
    const QString prompt = store.effectiveSystemPrompt();
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("\n\n## Scenario Context\n\n")));
    EXPECT_TRUE(prompt.endsWith(timeBlock() + QStringLiteral("\n\nEXT")));
    EXPECT_FALSE(prompt.contains(QStringLiteral("数据溯源")));
}

TEST_F(AgentExecutionStoreTest, UnknownAgentIdChangesNothing) {
    AgentExecutionStore store(locator);
    store.selectBuiltinAgent(QStringLiteral("nobody"));
    EXPECT_EQ(store.selectedBuiltinAgent()->id, QStringLiteral("general"));
}

TEST_F(AgentExecutionStoreTest, BoundResolutionOfTheSameVersionIsUsedOtherwiseResolvedAfresh) {
    AgentExecutionStore store(locator);
    store.selectScenario(scenario(QStringLiteral("2")));
    const auto fresh = store.effectiveScenarioResolution();
    ASSERT_EQ(fresh->resolvedSkills.size(), 1);
    EXPECT_EQ(fresh->resolvedSkills.first().name, "fresh-skill");
    store.effectiveScenarioResolution();
    EXPECT_EQ(resolverCalls, 2);  // a fresh resolution every time, never stored

    ScenarioResolution stale{scenario(QStringLiteral("1"))};
    stale.resolvedSkills = {SkillInfo{.name = QStringLiteral("stale-skill")}};
    store.bindScenarioResolution(stale);
    EXPECT_EQ(store.effectiveScenarioResolution()->resolvedSkills.first().name, "fresh-skill");

    ScenarioResolution bound{scenario(QStringLiteral("2"))};
    bound.agent = agent(QStringLiteral("bound"), QStringLiteral("BOUND"));
    bound.resolvedSkills = {SkillInfo{.name = QStringLiteral("a")},
                            SkillInfo{.name = QStringLiteral("b")}};
    store.bindScenarioResolution(bound);
    const int before = resolverCalls;
    EXPECT_EQ(store.effectiveScenarioResolution(), bound);
    EXPECT_EQ(resolverCalls, before);
    EXPECT_TRUE(store.effectiveSystemPrompt().contains(
        QStringLiteral("- Bound Agent: bound agent (bound)\n- Bound Skills: a, b")));

    store.selectScenario(scenario(QStringLiteral("2")));
    EXPECT_EQ(store.selectedBuiltinAgent()->id, QStringLiteral("bound"));
    store.clearScenario();
    EXPECT_FALSE(store.effectiveScenarioResolution());
}

TEST_F(AgentExecutionStoreTest, ScenarioAgentReferenceIsTrimmedAndUnprefixed) {
    struct Case {
        QString reference;
        QString expected;
    };
    const QList<Case> cases{{QStringLiteral("  local:reader "), QStringLiteral("reader")},
                            {QStringLiteral("reader"), QStringLiteral("reader")},
                            {QStringLiteral("local:missing"), QStringLiteral("general")}};
    for (const Case& c : cases) {
        AgentExecutionStore store(locator);
        store.agentRegistry()->registerAgent(agent(QStringLiteral("reader"), QString()));
        VelmicScenario s = scenario(QStringLiteral("1"));
        s.agentId = c.reference;
        store.selectScenario(s);
        EXPECT_EQ(store.selectedBuiltinAgent()->id, c.expected) << c.reference.toStdString();
        EXPECT_EQ(store.selectedScenario(), s);
    }
}

TEST_F(AgentExecutionStoreTest, ScenarioContextListsJsonContractOfTheSelectedAgent) {
    AgentExecutionStore store(locator);
    VelmicScenario s = scenario(QStringLiteral("3"));
    s.groupId = QStringLiteral("clinic");
    s.description = QStringLiteral("  Described  ");
    s.content = QStringLiteral("  Do the triage.  ");
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    contract.schemaId = QStringLiteral("triage.v1");
    contract.strict = true;
    contract.jsonSchema = framework::Json{{"type", "object"}};
    s.outputContract = contract;
    const QString block =
        AgentExecutionStore::scenarioContextBlock(ScenarioResolution{s}, std::nullopt);
    EXPECT_TRUE(block.startsWith(
        QStringLiteral("## Scenario Context\n\n- Scenario ID: triage\n- Scenario Name: Triage\n"
                       "- Scenario Version: 3\n- Scenario Group: clinic\n\n  Described  \n\n"
                       "- Output Format: JSON\n- JSON Schema ID: triage.v1\n- JSON Output: strict\n"
                       "- JSON Schema: {\"type\":\"object\"}")));
    EXPECT_TRUE(block.endsWith(QStringLiteral("\n\nDo the triage.")));

    s.outputContract.reset();
    EXPECT_TRUE(AgentExecutionStore::scenarioContextBlock(ScenarioResolution{s}, std::nullopt)
                    .contains(QStringLiteral("\n\n- Output Format: Text\n\nDo the triage.")));
}

TEST_F(AgentExecutionStoreTest, AutoModeRoutesInputAndPairsTheRoutedPromptWithItsTools) {
    AgentExecutionStore store(locator);
    VelmicAgent zebra =
        agent(QStringLiteral("zebra"), QStringLiteral("ROUTED"), {QStringLiteral("write_file")});
    zebra.keywords = {QStringLiteral("zebra")};
    store.agentRegistry()->registerAgent(zebra);
    EXPECT_EQ(store.selectAgentForInput(QStringLiteral("zebra zebra"))->id,
              QStringLiteral("general"));  // auto mode is off
    store.toggleAutoMode();
    EXPECT_EQ(store.selectAgentForInput(QStringLiteral("zebra zebra"))->id,
              QStringLiteral("zebra"));
    EXPECT_EQ(store.lastAutoSelectedAgentId(), QStringLiteral("zebra"));
    EXPECT_EQ(store.selectedBuiltinAgent()->id, QStringLiteral("general"));
    EXPECT_TRUE(store.effectiveSystemPrompt().startsWith(QStringLiteral("ROUTED\n\n")));
    store.toggleAutoMode();
    EXPECT_FALSE(store.isAutoMode());
    EXPECT_FALSE(store.lastAutoSelectedAgentId());
    EXPECT_EQ(store.effectiveAgent()->id, QStringLiteral("general"));
}

TEST_F(AgentExecutionStoreTest, InitializeVfsAddsItsPromptAndFailureLeavesNoVfs) {
    QTemporaryDir dir;
    AgentExecutionStore store(locator);
    runTask(store.initializeVFS(QStringLiteral("s1"), dir.filePath(QStringLiteral("ws"))));
    ASSERT_TRUE(store.hasVFS());
    EXPECT_TRUE(store.vfsContext());
    EXPECT_TRUE(store.effectiveSystemPrompt().contains(QStringLiteral("## 虚拟文件系统")));

    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    runTask(store.initializeVFS(QStringLiteral("s2"), dir.filePath(QStringLiteral("file/ws"))));
    EXPECT_FALSE(store.hasVFS());
    EXPECT_FALSE(store.effectiveSystemPrompt().contains(QStringLiteral("## 虚拟文件系统")));
}

}  // namespace

// A host merging its own agents changes the list once and the registry only where it asks.
TEST_F(AgentExecutionStoreTest, AgentListChangesApplyInOneChangeAndUnregisteringRemovesOnce) {
    AgentExecutionStore store(locator);
    store.agentRegistry()->registerAgent(agent(QStringLiteral("a"), QStringLiteral("A")));
    store.agentRegistry()->registerAgent(agent(QStringLiteral("b"), QStringLiteral("B")));
    store.reloadAgentsFromRegistry();
    int changes = 0;
    QObject::connect(&store, &AgentExecutionStore::agentsChanged, [&] { ++changes; });
    VelmicAgent renamed = agent(QStringLiteral("b"), QStringLiteral("B2"));
    store.applyAgentListChanges({QStringLiteral("a")},
                                {renamed, agent(QStringLiteral("absent"), QStringLiteral("X"))},
                                {agent(QStringLiteral("c"), QStringLiteral("C"))});
    EXPECT_EQ(changes, 1);
    QStringList ids;
    for (const VelmicAgent& a : store.agents()) ids << a.id;
    EXPECT_FALSE(ids.contains(QStringLiteral("a")));
    EXPECT_FALSE(ids.contains(QStringLiteral("absent"))) << "an update without an entry is skipped";
    EXPECT_EQ(ids.last(), QStringLiteral("c"));
    EXPECT_EQ(store.agents()[ids.indexOf(QStringLiteral("b"))].systemPrompt, QStringLiteral("B2"));
    EXPECT_TRUE(store.agentRegistry()->getAgent(QStringLiteral("a")))
        << "the registry is untouched";

    EXPECT_TRUE(store.agentRegistry()->unregisterAgent(QStringLiteral("a")));
    EXPECT_FALSE(store.agentRegistry()->getAgent(QStringLiteral("a")));
    EXPECT_FALSE(store.agentRegistry()->unregisterAgent(QStringLiteral("a")));
}
