// One whole tool-calling chat turn against the in-process stand-in, streaming without pauses:
// request one streams 1,000 content deltas and three tool calls (todoread, glob and read_file on
// a VFS workspace), request two 1,000 deltas and "stop". The turn runs through the message store
// of a sandbox (its own scope, tools and session), whose chat has its list model connected.
//
// "store_us_p50" / "store_us_p99": per content delta, the UI-thread time from the first store
// write the chunk causes (the latest delta) to the end of the chat row update it causes, the
// list model's dataChanged delivered. "overhead_ms": the turn's wall time minus the tools' own
// run time.
//
// BM_StreamRealTime: a 57 KB answer streamed by the stand-in in real time at 60 tokens a second
// (8-character deltas, 33 ms apart) into the chat list, shown offscreen at 1280 x 800, through
// the frame coalescer and the end follower on their real timers. "ui_cpu_ms": the UI thread's
// CPU time over the turn (reading the stream, the stores, the frames, painting); "tick_ms" and
// "paint_ms" the part of it in the coalescer's frames and in painting, with their longest
// ("max_tick_ms", "max_paint_ms"). The stand-in runs on a thread of its own, as a remote server
// would.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <ctime>
#include <vector>

#include "chat_answer.h"
#include "devserver/dev_server.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/heap_tuning.h"
#include "framework/platform/service_locator.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/session/session.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_message_list_model.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_panel_items.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/tool_cards/tool_call_index.h"

namespace {

using framework::Json;

constexpr int kDeltas = 1000;

QByteArray chunk(const Json& delta, const Json& finish = nullptr) {
    Json choice{{"index", 0}, {"delta", delta}};
    if (!finish.is_null()) choice["finish_reason"] = finish;
    return QByteArray::fromStdString(Json{{"choices", Json::array({choice})}}.dump());
}

QByteArray call(int index, const char* id, const char* name, const char* arguments) {
    return chunk(
        Json{{"tool_calls",
              Json::array({Json{{"index", index},
                                {"id", id},
                                {"type", "function"},
                                {"function", {{"name", name}, {"arguments", arguments}}}}})}});
}

// The stand-in on its own thread: made, scripted and destroyed there.
class ServerThread {
public:
    ServerThread() {
        _thread.start();
        _context->moveToThread(&_thread);
        run([this] {
            _server = std::make_unique<devserver::DevServer>();
            _server->start();
        });
    }
    ~ServerThread() {
        run([this] { _server.reset(); });
        _thread.quit();
        _thread.wait();
        delete _context;
    }
    template <class F>
    void run(F f) {
        QMetaObject::invokeMethod(_context, f, Qt::BlockingQueuedConnection);
    }
    void script(const QList<QByteArray>& payloads, int intervalMs = 0) {
        run([&] {
            _server->llm().script(QStringLiteral("/llm/deepseek"),
                                  devserver::LlmReply::events(payloads, true, intervalMs));
        });
    }
    // Fixed once the server started.
    QString siteUrl() const { return _server->siteUrl(); }
    QString apiKey() const { return _server->llm().apiKey(); }

private:
    QThread _thread;
    QObject* _context = new QObject;
    std::unique_ptr<devserver::DevServer> _server;
};

struct Setup {
    std::unique_ptr<ServerThread> server;
    std::unique_ptr<QTemporaryDir> folder;
    framework::ServiceLocator locator;
    std::shared_ptr<velmora::ProviderStore> providers;
    std::shared_ptr<velmora::ProviderManager> manager;
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    QString root;
    QList<QByteArray> first;
    QList<QByteArray> second;
};

Setup& setup() {
    static Setup s;
    return s;
}

// A fresh sandbox over the bench workspace, made current, its agent allowed `tools`.
velmora::Sandbox openSandbox(Setup& s, const QList<QString>& tools) {
    const velmora::Sandbox sandbox = testing_support::runTask(
        s.sandboxes->createSandbox(Json::object(), QStringLiteral("bench"), s.root));
    testing_support::runTask(s.sandboxes->switchToSandbox(sandbox.sandboxId));
    auto agents = sandbox.agentExecutionStore();
    velmora::VelmicAgent agent;
    agent.id = QStringLiteral("bench");
    agent.name = QStringLiteral("Bench");
    agent.tools = tools;
    agents->agentRegistry()->registerAgent(agent);
    agents->selectBuiltinAgent(agent.id);
    testing_support::runTask(agents->initializeVFS(sandbox.session->id, s.root));
    return sandbox;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Times what a window's update requests paint: each is handed on to the window from inside the
// filter, so the filter sees where it ends.
class PaintTimer final : public QObject {
public:
    explicit PaintTimer(QWidget* window) : _window(window) { window->installEventFilter(this); }
    ~PaintTimer() override { _window->removeEventFilter(this); }
    double totalMs = 0;
    double maxMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != _window || event->type() != QEvent::UpdateRequest || _inside) return false;
        _inside = true;
        const double start = threadCpuMs();
        QCoreApplication::sendEvent(_window, event);
        const double ms = threadCpuMs() - start;
        _inside = false;
        totalMs += ms;
        maxMs = std::max(maxMs, ms);
        return true;
    }

private:
    QWidget* _window;
    bool _inside = false;
};

void BM_ChatTurn(benchmark::State& state) {
    Setup& s = setup();
    std::vector<double> perDelta;
    double overheadMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const velmora::Sandbox sandbox = openSandbox(
            s, {QStringLiteral("todoread"), QStringLiteral("glob"), QStringLiteral("read_file")});
        velmora::MessageStore& chat = *sandbox.messageStore();
        velmora::ChatMessageListModel model(&chat.chatStore());
        QElapsedTimer delta;
        bool measuring = false;
        QObject::connect(&chat.executionStore(),
                         &velmora::ExecutionStore::latestStreamingDeltaChanged, &model, [&] {
                             measuring = !chat.executionStore().latestStreamingDelta().isEmpty();
                             if (measuring) delta.start();
                         });
        // Connected after the model, so it runs once the model has handled the row.
        QObject::connect(&chat.chatStore(), &velmora::ChatStore::messageContentChanged, &model,
                         [&] {
                             if (!measuring) return;
                             perDelta.push_back(double(delta.nsecsElapsed()) / 1000.0);
                             measuring = false;
                         });
        QElapsedTimer toolTimer;
        qint64 toolNs = 0;
        auto before = velmora::VelmicBus::instance().on<velmora::ToolExecuteBeforeEvent>(
            [&](const velmora::ToolExecuteBeforeEvent&) { toolTimer.start(); });
        auto after = velmora::VelmicBus::instance().on<velmora::ToolExecuteAfterEvent>(
            [&](const velmora::ToolExecuteAfterEvent&) { toolNs += toolTimer.nsecsElapsed(); });
        s.server->script(s.first);
        s.server->script(s.second);
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        testing_support::runTask(chat.sendMessage(QStringLiteral("整理资料")),
                                 std::chrono::minutes(2));
        const qint64 wallNs = wall.nsecsElapsed();
        state.PauseTiming();
        overheadMs += double(wallNs - toolNs) / 1e6;
        const auto& records = chat.chatStore().toolCallHistory();
        const bool toolsRan =
            records.size() == 3 && std::all_of(records.begin(), records.end(),
                                               [](const auto& record) { return record.isSuccess; });
        if (!toolsRan || chat.messages().last().content.size() < kDeltas)
            state.SkipWithError("the turn did not run its tools and answer");
        testing_support::runTask(s.sandboxes->closeSandbox(sandbox.sandboxId));
        state.ResumeTiming();
    }
    std::sort(perDelta.begin(), perDelta.end());
    if (!perDelta.empty()) {
        state.counters["store_us_p50"] = perDelta[perDelta.size() / 2];
        state.counters["store_us_p99"] = perDelta[perDelta.size() * 99 / 100];
    }
    state.counters["overhead_ms"] = overheadMs / double(state.iterations());
}
BENCHMARK(BM_ChatTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// What one streamed turn into the shown chat list cost the UI thread.
struct StreamFigures {
    double uiCpuMs = 0;
    double wallS = 0;
    int ticks = 0;
    double tickMs = 0;
    double maxTickMs = 0;
    double paintMs = 0;
    double maxPaintMs = 0;
    qsizetype answerSize = 0;
};

// `answer` in deltas of `chunkSize` characters, `intervalMs` apart, into a new sandbox's chat.
StreamFigures streamIntoList(Setup& s, const QString& answer, int chunkSize, int intervalMs) {
    QList<QByteArray> deltas;
    for (qsizetype at = 0; at < answer.size(); at += chunkSize)
        deltas.append(chunk(Json{{"content", answer.mid(at, chunkSize).toStdString()}}));
    deltas.append(chunk(Json::object(), "stop"));
    const velmora::Sandbox sandbox = openSandbox(s, {});
    velmora::MessageStore& chat = *sandbox.messageStore();
    velmora::ToolCallIndex calls(chat.chatStore());
    velmora::ChatFrameCoalescer coalescer(chat.chatStore(), &chat.executionStore());
    velmora::ChatListView view(
        chat.chatStore(),
        velmora::chatPanelItemBinders({
            [&chat]() -> const velmora::ChatStore* { return &chat.chatStore(); },
            [&chat] { return &chat; },
            [&calls] { return static_cast<const velmora::ToolCallIndex*>(&calls); },
            [] { return static_cast<velmora::TodoListStore*>(nullptr); },
            [] { return velmora::AttachmentRoots{}; },
            nullptr,
        }));
    StreamFigures figures;
    QObject::connect(&coalescer, &velmora::ChatFrameCoalescer::frame, &view,
                     [&](const velmora::ChatFrame& frame) {
                         const double start = threadCpuMs();
                         view.applyFrame(frame);
                         const double ms = threadCpuMs() - start;
                         ++figures.ticks;
                         figures.tickMs += ms;
                         figures.maxTickMs = std::max(figures.maxTickMs, ms);
                     });
    view.resize(1280, 800);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qFatal("The window was never exposed: nothing would paint.");
    PaintTimer paints(&view);
    s.server->script(deltas, intervalMs);

    QElapsedTimer wall;
    wall.start();
    const double cpu = threadCpuMs();
    testing_support::runTask(chat.sendMessage(QStringLiteral("请分析这份数据")),
                             std::chrono::minutes(6));
    // The turn's last frame, shown.
    coalescer.flush();
    QCoreApplication::sendPostedEvents();
    figures.uiCpuMs = threadCpuMs() - cpu;
    figures.wallS = double(wall.elapsed()) / 1e3;
    figures.paintMs = paints.totalMs;
    figures.maxPaintMs = paints.maxMs;
    figures.answerSize = chat.messages().last().content.size();
    testing_support::runTask(s.sandboxes->closeSandbox(sandbox.sandboxId));
    return figures;
}

void BM_StreamRealTime(benchmark::State& state) {
    Setup& s = setup();
    const QString answer = bench::chatAnswer(57 * 1024);
    // A short turn first: a running application has loaded its fonts, theme and markdown
    // patterns long before a chat answers.
    streamIntoList(s, bench::chatAnswerSection(0), 8, 0);
    for (auto _ : state) {
        const StreamFigures f = streamIntoList(s, answer, 8, 33);
        state.counters["ui_cpu_ms"] = f.uiCpuMs;
        state.counters["wall_s"] = f.wallS;
        state.counters["ticks"] = f.ticks;
        state.counters["tick_ms"] = f.tickMs;
        state.counters["max_tick_ms"] = f.maxTickMs;
        state.counters["paint_ms"] = f.paintMs;
        state.counters["max_paint_ms"] = f.maxPaintMs;
        if (f.answerSize < answer.size() / 2) state.SkipWithError("the answer did not stream in");
    }
}
BENCHMARK(BM_StreamRealTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The sandboxes store their sessions under a throw-away home, not the user's cache.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");  // the account folders follow HOME then
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    Setup& s = setup();
    s.server = std::make_unique<ServerThread>();
    qputenv("WORKSTATION_LLM_HOST_DEEPSEEK", (s.server->siteUrl() + "/llm/deepseek").toUtf8());
    s.folder = std::make_unique<QTemporaryDir>();
    s.root = s.folder->filePath(QStringLiteral("workspace"));
    QDir().mkpath(s.root);
    for (const char* name : {"a.md", "b.md"}) {
        QFile file(s.root + "/" + name);
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(2000, 'x'));
    }
    for (int i = 0; i < kDeltas; ++i) s.first.append(chunk(Json{{"content", "字"}}));
    s.first.append(call(0, "call_t", "todoread", "{}"));
    s.first.append(call(1, "call_g", "glob", R"({"pattern":"*.md","path":"workspace://"})"));
    s.first.append(call(2, "call_a", "read_file", R"({"filePath":"workspace://a.md"})"));
    s.first.append(chunk(Json::object(), "tool_calls"));
    for (int i = 0; i < kDeltas; ++i) s.second.append(chunk(Json{{"content", "答"}}));
    s.second.append(chunk(Json::object(), "stop"));

    auto preferences = testing_support::runTask(framework::PreferenceStore::open(
        s.folder->path(), {}, std::make_shared<testing_support::KeyringDouble>()));
    s.providers = std::make_shared<velmora::ProviderStore>(s.locator);
    s.manager = std::make_shared<velmora::ProviderManager>(s.providers, preferences);
    testing_support::runTask(s.manager->initialize());
    testing_support::runTask(s.manager->saveAPIKey("deepseek", s.server->apiKey()));
    s.providers->setCurrentModel(
        s.manager->getModel(QStringLiteral("deepseek"), QStringLiteral("deepseek-chat")));
    s.locator.registerSingleton(s.providers);
    s.locator.registerSingleton(s.manager);
    s.sandboxes = std::make_shared<velmora::SandboxManager>(s.locator);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testing_support::runTask(s.sandboxes->dispose());
    s.sandboxes.reset();
    s.manager.reset();
    s.server.reset();
    return 0;
}
