#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>

#include "devserver/llm_stand_in.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/compact/compact_service.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/support/answer_dialog.h"
#include "velmora/support/chat_turn_fixture.h"
#include "velmora/support/sandbox_fixture.h"
#include "velmora/widgets/decision/dialog_decision_prompter.h"

namespace {

using devserver::BodyEnd;
using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using velmora_testing::callStartChunk;
using velmora_testing::contentChunk;
using velmora_testing::finishChunk;

// Turns of a sandbox's chat against the stand-in, with real tools on the workspace.
class SandboxTurnTest : public velmora_testing::SandboxTest {
protected:
    void stream(const QList<Json>& chunks, BodyEnd end = BodyEnd::complete) {
        velmora_testing::scriptStream(*server, QStringLiteral("deepseek"), chunks, end);
    }
    Json request(int index) const { return server->llm().requests().at(index).body(); }
    static QString dump(const Json& json) { return QString::fromStdString(json.dump()); }
    // Marks `ended` once `turn` is over, however it ended.
    static QCoro::Task<> markEnd(QCoro::Task<> turn, std::shared_ptr<bool> ended) {
        try {
            co_await std::move(turn);
        } catch (...) {
        }
        *ended = true;
    }
};

TEST_F(SandboxTurnTest, ASkillsTextItsContractAndACompactionSummaryReachTheModel) {
    // A real registry reads the skill; an account of this test's own keeps other tests' out.
    const QString account = QStringLiteral("sandbox-turn");
    auto& paths = velmora::UnifiedPathService::instance();
    testing_support::writeFile(paths.getAccountSkillsDir(account) + "/report/SKILL.md",
                               "---\nname: report\ndescription: d\n---\n写报告");
    auto registry = std::make_shared<velmora::ResourceRegistry>(
        paths, std::make_shared<velmora::PluginLoader>());
    runTask(registry->preloadAll(account, QStringLiteral("sandbox-turn")));
    global.registerSingleton<velmora::ResourceRegistry>(registry);
    global.registerSingleton(std::make_shared<velmora::CompactService>(manager, providers));
    global.registerSingleton(std::make_shared<velmora::CompactStore>());

    const velmora::Sandbox sandbox =
        openChat({QStringLiteral("skill"), QStringLiteral("todoread")});
    // No skill file can declare an output contract (the skill reader yields texts and lists
    // only); the skill as a scenario resolves it can.
    ASSERT_EQ(registry->activeSkills().size(), 1);
    velmora::ScenarioResolution resolution;
    resolution.scenario.id = QStringLiteral("report-scenario");
    resolution.resolvedSkills = {registry->activeSkills().first()};
    velmora::VelmicScenarioOutputContract contract;
    contract.format = velmora::ScenarioOutputFormat::json;
    contract.formatText = QStringLiteral("json");
    resolution.resolvedSkills.first().outputContract = contract;
    sandbox.agentExecutionStore()->bindScenarioResolution(resolution);
    sandbox.agentExecutionStore()->selectScenario(resolution.scenario);
    // A long earlier conversation, so the turn compacts it first.
    velmora::Session earlier = *sandbox.session;
    for (int i = 0; i < 12; ++i) {
        velmora::SessionMessage m;
        m.id = QStringLiteral("old-%1").arg(i);
        m.role = i % 2 == 0 ? QStringLiteral("user") : QStringLiteral("assistant");
        m.content = QString(16000, QLatin1Char('x'));
        m.timestamp = QDateTime::currentDateTime();
        earlier.messages.append(m);
    }
    auto chat = sandbox.messageStore();
    chat->reloadFromSession(earlier);

    stream({contentChunk("既往要点：血压偏高")});  // the compaction's summary
    stream(
        {callStartChunk(0, "call_s", "skill", R"({"name":"report"})"), finishChunk("tool_calls")});
    stream({contentChunk(R"({"summary":"稳定"})"), finishChunk("stop")});
    runTask(chat->sendMessage(QStringLiteral("出报告")));

    ASSERT_EQ(server->llm().requests().size(), 3);
    const Json first = request(1)["messages"];
    bool summarySent = false;
    for (const Json& m : first) {
        if (m["role"] == "user" &&
            dump(m).contains(QStringLiteral("以下是之前对话的压缩摘要：\\n\\n既往要点：血压偏高")))
            summarySent = true;
    }
    EXPECT_TRUE(summarySent) << dump(first).left(400).toStdString();
    EXPECT_FALSE(request(1).contains("response_format")) << "no contract before the skill";
    EXPECT_TRUE(request(2).contains("response_format")) << "the skill's contract applies";
    // The model reads the loaded skill's whole text, not the timeline's short form.
    const Json third = request(2)["messages"];
    bool skillSent = false;
    for (const Json& m : third)
        if (m["role"] == "tool" && dump(m).contains(QStringLiteral("写报告"))) skillSent = true;
    EXPECT_TRUE(skillSent) << dump(third).right(600).toStdString();
    const velmora::ChatMessage& answer = chat->messages().last();
    ASSERT_TRUE(answer.metadata);
    EXPECT_EQ((*answer.metadata)["structuredOutput"]["status"], "completed");

    runTask(sandboxes->closeSandbox(sandbox.sandboxId));
    const auto stored = velmora::SessionStorage::instance().loadSession(sandbox.session->id);
    ASSERT_TRUE(stored);
    ASSERT_FALSE(stored->messages.isEmpty());
    EXPECT_EQ(stored->messages.first().role, QStringLiteral("system"));
    for (const velmora::SessionMessage& m : stored->messages)
        EXPECT_NE(m.id, QStringLiteral("old-0")) << "the stored chat is the compacted one";
}

TEST_F(SandboxTurnTest, ClosingASandboxStopsItsTurnKillsTheRunningCommandAndStoresTheChat) {
    global.registerSingleton<velmora::DecisionPrompter>(
        std::make_shared<velmora::DialogDecisionPrompter>());
    const velmora::Sandbox sandbox = openChat({QStringLiteral("bash")});
    const QString pidFile = root + QStringLiteral("/pid.txt");
    const Json command{{"command", ("echo $$ > '" + pidFile + "'; exec sleep 30").toStdString()}};
    stream({contentChunk("先运行命令"),
            callStartChunk(0, "call_b", "bash", QString::fromStdString(command.dump())),
            finishChunk("tool_calls")});
    // The shell asks first: the user allows the command.
    velmora_testing::answerDialog<framework::ConfirmDialog>(
        [](framework::ConfirmDialog* d) { return d->confirmButton(); });
    // Only the scope holds the chat, so closing the sandbox releases it under the running turn.
    const auto turnEnded = std::make_shared<bool>(false);
    framework::fireAndForget(
        markEnd(sandbox.messageStore()->sendMessage(QStringLiteral("跑一下")), turnEnded),
        QStringLiteral("turn"));
    ASSERT_TRUE(waitUntil([&] {
        QFile file(pidFile);
        return file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toLongLong() > 0;
    }));
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(file.readAll().trimmed().toLongLong());
    ASSERT_EQ(::kill(pid, 0), 0) << "the command runs";

    runTask(sandboxes->closeSandbox(sandbox.sandboxId));
    // Its frames end with the chat, not when the killed command is reaped: nothing of the turn
    // waits on for a store that is gone.
    EXPECT_TRUE(*turnEnded) << "the turn ends with the sandbox";
    EXPECT_TRUE(waitUntil([&] { return ::kill(pid, 0) != 0; })) << "the command is killed";
    EXPECT_TRUE(sandbox.scope->isDisposed());
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    EXPECT_EQ(server->llm().requests().size(), 1) << "the stopped turn asks nothing more";
    const auto stored = velmora::SessionStorage::instance().loadSession(sandbox.session->id);
    ASSERT_TRUE(stored);
    ASSERT_GE(stored->messages.size(), 2);
    EXPECT_EQ(stored->messages.first().content, QStringLiteral("跑一下"));
    const velmora::SessionMessage& asked = stored->messages[1];
    EXPECT_EQ(asked.role, QStringLiteral("assistant"));
    ASSERT_TRUE(asked.toolCalls);
    EXPECT_EQ(asked.toolCalls->first()["id"], "call_b") << "the call the stop cut short is kept";
}

}  // namespace
