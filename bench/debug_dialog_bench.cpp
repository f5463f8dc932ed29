// The session debug dialog over 2,000 messages and 500 tool calls, offscreen at 85 % of a
// 1280 x 800 window: the rebuild of the shown tab after one streamed delta of the last reply
// or one more tool call (goal 4 ms), for the full messages, the assistant replies and the tool
// calls; and switching to each of the ten tabs with its paint, the message tabs dirty from a
// delta (goal 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTabWidget>

#include "framework/platform/service_locator.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/widgets/debug/debug_info_dialog_view.h"

namespace {

constexpr int kMessages = 2000;
constexpr int kToolCalls = 500;

struct Chat {
    framework::ServiceLocator locator;
    std::shared_ptr<velmora::ProviderStore> providers =
        std::make_shared<velmora::ProviderStore>(locator);
    std::shared_ptr<velmora::AgentExecutionStore> agents =
        std::make_shared<velmora::AgentExecutionStore>(locator);
    std::unique_ptr<velmora::MessageStore> chat;
    QString lastReply;

    Chat() {
        velmora::VelmicAgent agent;
        agent.id = QStringLiteral("bench");
        agent.name = QStringLiteral("Bench");
        agent.tools = {QStringLiteral("read_file"), QStringLiteral("glob")};
        agents->agentRegistry()->registerAgent(agent);
        agents->selectBuiltinAgent(agent.id);
        auto tools =
            std::make_shared<velmora::ToolManager>(std::make_shared<velmora::TodoListStore>(),
                                                   std::make_shared<velmora::WorkspaceStore>());
        chat = std::make_unique<velmora::MessageStore>(locator, tools, agents);
        velmora::ChatStore& store = chat->chatStore();
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < kMessages; ++i) {
            velmora::ChatMessage m;
            m.id = QStringLiteral("m%1").arg(i);
            m.timestamp = now;
            if (i % 2 == 0) {
                m.role = QStringLiteral("user");
                m.content = QStringLiteral("第 %1 个问题：请整理资料并给出结论。").arg(i);
            } else {
                m.role = QStringLiteral("assistant");
                m.content =
                    QString(QStringLiteral("这是一段较长的回答，包含若干要点与引用。")).repeated(8);
                m.reasoningContent = QStringLiteral("先读文件，再归纳。");
            }
            store.addMessage(m);
        }
        lastReply = QStringLiteral("m%1").arg(kMessages - 1);
        for (int i = 0; i < kToolCalls; ++i) {
            velmora::ToolCallRecord record;
            record.id = QStringLiteral("call_%1").arg(i);
            record.toolName = i % 2 ? QStringLiteral("read_file") : QStringLiteral("glob");
            record.input = framework::Json{{"filePath", "workspace://notes.md"}};
            record.output = QStringLiteral("内容").repeated(40);
            record.timestamp = now;
            record.isSuccess = i % 7 != 0;
            store.addToolCallRecord(record);
        }
    }
};

Chat& chat() {
    static Chat instance;
    return instance;
}

std::unique_ptr<velmora::DebugInfoDialogView> openView() {
    Chat& c = chat();
    velmora::DebugInfoServices services;
    services.providerStore = c.providers.get();
    auto view = std::make_unique<velmora::DebugInfoDialogView>(
        c.agents.get(), *c.chat, velmora::DebugSkillScope::all, services);
    view->resize(1088, 680);
    view->show();
    return view;
}

void paint(QWidget& view) {
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&frame);
    benchmark::DoNotOptimize(frame.bits());
}

void BM_RebuildAfterDelta(benchmark::State& state) {
    auto view = openView();
    view->tabs()->setCurrentIndex(int(state.range(0)));
    view->flushRebuilds();
    velmora::ChatStore& store = chat().chat->chatStore();
    const bool toolCalls = state.range(0) == 4;
    velmora::ToolCallRecord record;
    record.toolName = QStringLiteral("glob");
    record.isSuccess = true;
    for (auto _ : state) {
        if (toolCalls)
            store.addToolCallRecord(record);
        else
            store.appendStreamingDelta(chat().lastReply, QStringLiteral("字"), QString(), false);
        view->flushRebuilds();
    }
}
// 8: full messages, 2: assistant replies (a delta of the last reply); 4: tool calls (a new
// record).
BENCHMARK(BM_RebuildAfterDelta)->Arg(8)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_SwitchTab(benchmark::State& state) {
    auto view = openView();
    for (int i = 0; i < velmora::DebugInfoDialogView::kTabCount; ++i)
        view->tabs()->setCurrentIndex(i);
    velmora::ChatStore& store = chat().chat->chatStore();
    const int target = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        view->tabs()->setCurrentIndex(target == 0 ? 1 : 0);
        view->flushRebuilds();
        store.appendStreamingDelta(chat().lastReply, QStringLiteral("字"), QString(), false);
        state.ResumeTiming();
        view->tabs()->setCurrentIndex(target);
        paint(*view);
    }
}
BENCHMARK(BM_SwitchTab)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace
