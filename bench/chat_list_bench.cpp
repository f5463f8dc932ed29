// The chat's message list over the real stores and widgets, offscreen at 1280 x 800: a
// 1,000-message session (questions, tool groups with their records, answers with code, tables
// and formulas) read from a session database.
//
// BM_Resume: from the database to a laid-out, painted list at its end ("ms").
// BM_ResumeFormulas: the resume with the application's formula renderer installed, whose
// worker typesets the formulas of the rows laid out: the resume ("ms") and when the last
// formula they asked for arrived and was laid out ("last_formula_ms", both from the start).
// BM_ChatListScrollThirds: that list from top to bottom in thirds of the viewport; per frame the
// scroll, measuring, recycling and painting what the scroll left dirty ("p50_ms", "p99_ms",
// "max_ms").
// BM_Stream57KB/N: a 57 KB answer streamed into the open list at 60 tokens a second in chunks of
// N characters, in simulated time (8 characters: two tokens, 30 a second; 4: one token, 60 a
// second). The coalescer draws a stream's growth at most once per its stream frame, so the
// pieces between join the next frame; a frame ends at the end of the list and paints what it
// left dirty, as the event loop does ("total_ms" of UI-thread wall time for every piece,
// "ui_cpu_ms" the UI thread's own CPU time in it, "paint_ms"
// of it painting, "follow_ms" of it moving the list to its end, which scrolls the window's image
// "scrolls" times by "scrolled_px" in all, "p99_frame_ms" and "max_frame_ms" over the frames
// drawn, "frames"); the growing answer's strips are painted on the markdown worker, which each
// frame waits for ("aside_wait_ms" in all, not counted as UI time) before copying them in.
// BM_Stream57KBFormulas/N: the same with the application's formula renderer installed, as in the
// application: each line with a formula is laid out and painted on the UI thread, and again when
// its typeset formula arrives.
// BM_FollowFloor: the least those frames can cost in this window: an opaque widget that only
// fills what is dirty, the frames' mean strip updated each frame and the window's image scrolled
// as often and as far as the 57 KB stream scrolls it ("total_ms", "scroll_ms" of it).
// BM_Stream57KBProse/N: the same for 57 KB of prose, paragraphs of several rows whose last row
// grows with most pieces.
// BM_SessionMemory: the resident memory the open, painted list adds to the application's idle
// resident memory ("session_mb"); it runs first, before other benchmarks grow the heap.
// BM_Idle: the settled list left alone for 10 s: timer events delivered ("timer_events", the
// receivers' classes on stderr when any) and process CPU time ("cpu_ms").
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "chat_answer.h"
#include "frame_percentiles.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/stream_frame_clock.h"
#include "paced_stream.h"
#include "process_memory.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_panel_items.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/tool_cards/tool_call_index.h"
#include "widgets/markdown/custom/markdown_custom_renderer.h"
#include "widgets/markdown/markdown_aside_painter.h"

namespace {

using bench_support::percentile;

using framework::Json;
using velmora::SessionMessage;

constexpr int kListWidth = 1280;
constexpr int kListHeight = 800;

// 250 rounds of four messages: question, tool call, tool result, answer.
velmora::Session longSession() {
    velmora::Session s = velmora::Session::create(QStringLiteral("长对话"));
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 0));
    for (int i = 0; i < 250; ++i) {
        const QString n = QString::number(i);
        SessionMessage q{"q" + n, "user", QStringLiteral("请分析第 %1 份数据").arg(i), t};
        SessionMessage call{"c" + n, "assistant", QString(), t};
        call.toolCalls = QList<Json>{
            Json{{"id", ("call" + n).toStdString()},
                 {"type", "function"},
                 {"function", {{"name", "read_file"}, {"arguments", R"({"filePath":"d.csv"})"}}}}};
        SessionMessage result{"r" + n, "tool",
                              QStringLiteral("Read 120 lines · data_%1.csv").arg(i), t};
        result.toolCallId = "call" + n;
        SessionMessage answer{"a" + n, "assistant", bench::chatAnswerSection(i), t};
        s.messages << q << call << result << answer;
    }
    s.toolCallHistory.clear();
    return s;
}

struct ListFixture {
    QTemporaryDir dir;
    framework::ServiceLocator locator;
    velmora::ChatStore chat{locator};
    velmora::ToolCallIndex calls{chat};
    velmora::ChatFrameCoalescer coalescer{chat, nullptr};
    velmora::ChatListView* view = nullptr;

    ListFixture() {
        velmora::ChatPanelItemSources sources{
            [this]() -> const velmora::ChatStore* { return &chat; },
            [] { return static_cast<velmora::MessageStore*>(nullptr); },
            [this] { return static_cast<const velmora::ToolCallIndex*>(&calls); },
            [] { return static_cast<velmora::TodoListStore*>(nullptr); },
            [] { return velmora::AttachmentRoots{}; },
            nullptr,
        };
        view = new velmora::ChatListView(chat, velmora::chatPanelItemBinders(std::move(sources)));
        QObject::connect(&coalescer, &velmora::ChatFrameCoalescer::frame, view,
                         [this](const velmora::ChatFrame& f) { view->applyFrame(f); });
        view->resize(kListWidth, kListHeight);
        view->show();
        // Nothing paints until the platform has exposed the window, from the event loop.
        if (!QTest::qWaitForWindowExposed(view))
            qFatal("The window was never exposed: nothing would paint.");
    }
    ~ListFixture() { delete view; }

    // Reads the session from the database into the chat and settles the list at its end.
    void resume(velmora::SessionStorage& storage, const QString& id) {
        const auto session = storage.loadSession(id);
        chat.reloadFromSession(*session);
        coalescer.flush();
        QScrollBar* bar = view->verticalScrollBar();
        for (int pass = 0; pass < 8; ++pass) {
            const int before = bar->maximum();
            bar->setValue(bar->maximum());
            view->relayout();
            if (bar->maximum() == before && bar->value() == bar->maximum()) break;
        }
        view->viewport()->repaint();
    }
};

// What the event loop does at the end of a frame: the posted layout requests and the one
// update request that paints the dirty region.
void paintDirty() { QCoreApplication::sendPostedEvents(); }

velmora::SessionStorage& storage(QString* id) {
    static QTemporaryDir dir;
    static velmora::SessionStorage db(dir.filePath("sessions.db"));
    static const QString stored = [] {
        velmora::Session s = longSession();
        db.saveSession(s);
        return s.id;
    }();
    *id = stored;
    return db;
}

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void BM_SessionMemory(benchmark::State& state) {
    QString id;
    velmora::SessionStorage& db = storage(&id);
    for (auto _ : state) {
        bench_support::trimHeap();
        const double idle = double(bench_support::residentKiB()) * 1024;
        ListFixture f;
        f.resume(db, id);
        state.counters["session_mb"] =
            (double(bench_support::residentKiB()) * 1024 - idle) / (1024.0 * 1024.0);
        state.counters["rows"] = f.view->rowCount();
    }
}
BENCHMARK(BM_SessionMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Counts the timer events the application delivers to anything but `own`.
class TimerCounter final : public QObject {
public:
    explicit TimerCounter(const QObject* own) : _own(own) { qApp->installEventFilter(this); }
    ~TimerCounter() override { qApp->removeEventFilter(this); }
    int count = 0;
    QMap<QString, int> receivers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer && watched != _own) {
            ++count;
            ++receivers[QString::fromLatin1(watched->metaObject()->className())];
        }
        return false;
    }

private:
    const QObject* _own;
};

// Runs the event loop for `ms`; `timer` ends it.
void runFor(QTimer& timer, int ms) {
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.setSingleShot(true);
    timer.start(ms);
    loop.exec();
}

void BM_Idle(benchmark::State& state) {
    QString id;
    velmora::SessionStorage& db = storage(&id);
    for (auto _ : state) {
        ListFixture f;
        f.resume(db, id);
        QTimer stop;
        runFor(stop, 1000);  // what opening started (a scroll animation) ends
        TimerCounter counter(&stop);
        const double before = cpuMs();
        runFor(stop, 10000);
        state.counters["cpu_ms"] = cpuMs() - before;
        state.counters["timer_events"] = counter.count;
        for (auto it = counter.receivers.cbegin(); it != counter.receivers.cend(); ++it)
            std::fprintf(stderr, "timer events of %s: %d\n", qPrintable(it.key()), it.value());
    }
}
BENCHMARK(BM_Idle)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Resume(benchmark::State& state) {
    QString id;
    velmora::SessionStorage& db = storage(&id);
    double ms = 0;
    for (auto _ : state) {
        ListFixture f;
        QElapsedTimer timer;
        timer.start();
        f.resume(db, id);
        ms = timer.nsecsElapsed() / 1e6;
        state.counters["rows"] = f.view->rowCount();
    }
    state.counters["ms"] = ms;
}
BENCHMARK(BM_Resume)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResumeFormulas(benchmark::State& state) {
    QString id;
    velmora::SessionStorage& db = storage(&id);
    widgets::MarkdownCustomRenderer& renderer = widgets::MarkdownCustomRenderer::instance();
    widgets::MarkdownObjectRenderer::install(&renderer);
    double ms = 0;
    double lastFormula = 0;
    for (auto _ : state) {
        ListFixture f;
        QElapsedTimer timer;
        timer.start();
        qint64 arrived = 0;
        const QMetaObject::Connection ready = QObject::connect(
            &renderer, &widgets::MarkdownObjectRenderer::objectReady, &renderer,
            [&] { arrived = timer.nsecsElapsed(); }, Qt::QueuedConnection);
        f.resume(db, id);
        ms = timer.nsecsElapsed() / 1e6;
        // The event loop delivers what the worker typesets; 2 s without one ends the wait.
        QElapsedTimer quiet;
        quiet.start();
        qint64 seen = arrived;
        while (quiet.elapsed() < 2000) {
            QTest::qWait(20);
            if (arrived != seen) {
                seen = arrived;
                quiet.restart();
            }
        }
        QObject::disconnect(ready);
        lastFormula = arrived / 1e6;
    }
    widgets::MarkdownObjectRenderer::install(nullptr);
    state.counters["ms"] = ms;
    state.counters["last_formula_ms"] = lastFormula;
}
BENCHMARK(BM_ResumeFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChatListScrollThirds(benchmark::State& state) {
    QString id;
    velmora::SessionStorage& db = storage(&id);
    ListFixture f;
    f.resume(db, id);
    QScrollBar* bar = f.view->verticalScrollBar();
    std::vector<double> frames;
    for (auto _ : state) {
        bar->setValue(0);
        f.view->relayout();
        while (bar->value() < bar->maximum()) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(bar->value() + kListHeight / 3);
            paintDirty();
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    state.counters["frames"] = double(frames.size());
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["max_ms"] = percentile(frames, 1.0);
}
BENCHMARK(BM_ChatListScrollThirds)->Unit(benchmark::kMillisecond)->Iterations(1);

void streamAnswer(benchmark::State& state, const QString& answer) {
    QString id;
    velmora::SessionStorage& db = storage(&id);
    for (auto _ : state) {
        ListFixture f;
        f.resume(db, id);
        velmora::ChatMessage streaming;
        streaming.id = QStringLiteral("live");
        streaming.role = QStringLiteral("assistant");
        streaming.isStreaming = true;
        f.chat.addMessage(streaming);
        f.coalescer.flush();
        paintDirty();
        QScrollBar* bar = f.view->verticalScrollBar();
        const qsizetype chunk = state.range(0);
        std::vector<double> frames;
        double total = 0;
        double paint = 0;
        double follow = 0;
        double aside = 0;
        double cpu = 0;
        int scrolls = 0;
        int scrolled = 0;
        int frame = 0;
        int drawn = 0;
        // Simulated time in microseconds: 60 tokens of 4 characters a second.
        const qint64 gap = 1'000'000 * chunk / (60 * 4);
        constexpr qint64 streamFrame = framework::StreamFrameClock::kStreamFrameMs * 1000;
        qint64 now = 0;
        qint64 lastDrawn = -streamFrame;
        for (qsizetype at = 0; at < answer.size(); at += chunk, ++frame, now += gap) {
            QElapsedTimer timer;
            timer.start();
            const double cpuFrom = bench_support::threadMs();
            f.chat.appendStreamingDelta(streaming.id, answer.mid(at, chunk), {}, std::nullopt);
            // The coalescer draws this piece's frame a stream frame after the last one drawn;
            // a piece that comes before then joins it. The last piece is drawn with it.
            const qint64 due = std::max(lastDrawn + streamFrame, now);
            if (now + gap < due && at + chunk < answer.size()) {
                total += timer.nsecsElapsed() / 1e6;
                cpu += bench_support::threadMs() - cpuFrom;
                continue;
            }
            lastDrawn = due;
            ++drawn;
            f.coalescer.flush();
            // Following: the frame ends at the end. (The follower animates there on timers,
            // which simulated time does not run.)
            const qint64 following = timer.nsecsElapsed();
            if (bar->value() != bar->maximum()) {
                ++scrolls;
                scrolled += bar->maximum() - bar->value();
                bar->setValue(bar->maximum());
            }
            const qint64 painting = timer.nsecsElapsed();
            follow += (painting - following) / 1e6;
            paintDirty();
            // The strips painted on the markdown worker arrive and are copied in: the wait is
            // the worker's time, not the UI thread's.
            const qint64 waitFrom = timer.nsecsElapsed();
            const double cpuWaitFrom = bench_support::threadMs();
            widgets::MarkdownAsidePainter::waitUntilIdle();
            const qint64 waited = timer.nsecsElapsed() - waitFrom;
            const double cpuWaited = bench_support::threadMs() - cpuWaitFrom;
            aside += waited / 1e6;
            // Their arrival asks for a repaint, which the next turn of the loop paints.
            paintDirty();
            paintDirty();
            paint += (timer.nsecsElapsed() - painting - waited) / 1e6;
            const double ms = (timer.nsecsElapsed() - waited) / 1e6;
            frames.push_back(ms);
            total += ms;
            cpu += bench_support::threadMs() - cpuFrom - cpuWaited;
        }
        state.counters["pieces"] = frame;
        state.counters["frames"] = drawn;
        state.counters["total_ms"] = total;
        state.counters["ui_cpu_ms"] = cpu;
        state.counters["paint_ms"] = paint;
        state.counters["follow_ms"] = follow;
        state.counters["aside_wait_ms"] = aside;
        state.counters["scrolls"] = scrolls;
        state.counters["scrolled_px"] = scrolled;
        state.counters["p99_frame_ms"] = percentile(frames, 0.99);
        state.counters["max_frame_ms"] = percentile(frames, 1.0);
    }
}
void BM_Stream57KB(benchmark::State& state) { streamAnswer(state, bench::chatAnswer(57 * 1024)); }
BENCHMARK(BM_Stream57KB)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Stream57KBFormulas(benchmark::State& state) {
    widgets::MarkdownObjectRenderer::install(&widgets::MarkdownCustomRenderer::instance());
    streamAnswer(state, bench::chatAnswer(57 * 1024));
    widgets::MarkdownObjectRenderer::install(nullptr);
}
BENCHMARK(BM_Stream57KBFormulas)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

// An opaque widget that fills what it is asked to paint, and nothing else.
class FillOnly final : public QWidget {
public:
    FillOnly() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), Qt::white);
    }
};

void BM_FollowFloor(benchmark::State& state) {
    // What BM_Stream57KB/8 measures: its frames, the pixels each repaints on average, and how
    // often and how far following the end scrolls.
    constexpr int kFrames = 1910;
    constexpr int kStrip = 100'000 / kListWidth;
    constexpr int kScrolls = 294;
    constexpr int kScrollBy = 78'128 / kScrolls;
    for (auto _ : state) {
        FillOnly window;
        window.resize(kListWidth, kListHeight);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qFatal("The window was never exposed.");
        paintDirty();
        double total = 0;
        double scroll = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            QElapsedTimer timer;
            timer.start();
            window.update(0, kListHeight - kStrip, kListWidth, kStrip);
            if ((frame + 1) * kScrolls / kFrames != frame * kScrolls / kFrames) {
                window.scroll(0, -kScrollBy);
                scroll += timer.nsecsElapsed() / 1e6;
            }
            paintDirty();
            total += timer.nsecsElapsed() / 1e6;
        }
        state.counters["total_ms"] = total;
        state.counters["scroll_ms"] = scroll;
    }
}
BENCHMARK(BM_FollowFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Stream57KBProse(benchmark::State& state) {
    streamAnswer(state, bench::chatProse(57 * 1024));
}
BENCHMARK(BM_Stream57KBProse)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
