// The chat's message list over the real stores and widgets, offscreen at 1280 x 800: a
// 1,000-message session (questions, tool groups with their records, answers with code, tables
// and formulas) read from a session database.
//
// BM_Resume: from the database to a laid-out, painted list at its end ("ms").
// BM_ScrollThirds: that list from top to bottom in thirds of the viewport; per frame the
// scroll, measuring, recycling and painting ("p50_ms", "p99_ms", "max_ms").
// BM_Stream57KB: a 57 KB answer streamed into the open list in 4-character tokens at 60 tokens
// a second, in simulated time: one coalescer tick per 16 ms frame with the tokens of that frame
// ("total_ms" of UI-thread time, "max_frame_ms").
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "framework/platform/service_locator.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/stores/chat_store.h"
#include "velmora/widgets/chat_frame_coalescer.h"
#include "velmora/widgets/chat_list_view.h"
#include "velmora/widgets/chat_panel_items.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/tool_call_index.h"

namespace {

using framework::Json;
using velmora::SessionMessage;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

QString answerText(int n) {
    return QStringLiteral(
               "## 第 %1 步的结果\n\n数据分布大致正态，均值 **4.%1**，标准差 1.1，见下表。\n\n"
               "| 指标 | 值 | 单位 |\n| --- | ---: | --- |\n| 均值 | 4.%1 | mmol/L |\n"
               "| 标准差 | 1.1 | mmol/L |\n\n```python\nimport pandas as pd\n"
               "df = pd.read_csv('data_%1.csv')\nprint(df.describe())\n```\n\n"
               "其中 \\(\\sigma^2 = \\frac{1}{n}\\sum (x_i - \\bar x)^2\\)。\n")
        .arg(n);
}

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
        SessionMessage answer{"a" + n, "assistant", answerText(i), t};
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
        view->resize(kWidth, kHeight);
        view->show();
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

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * (values.size() - 1) + 0.5))];
}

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

void BM_ScrollThirds(benchmark::State& state) {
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
            bar->setValue(bar->value() + kHeight / 3);
            f.view->viewport()->repaint();
            frames.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    state.counters["frames"] = double(frames.size());
    state.counters["p50_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["max_ms"] = percentile(frames, 1.0);
}
BENCHMARK(BM_ScrollThirds)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Stream57KB(benchmark::State& state) {
    QString id;
    velmora::SessionStorage& db = storage(&id);
    QString answer;
    for (int n = 0; answer.toUtf8().size() < 57 * 1024; ++n) answer += answerText(n);
    for (auto _ : state) {
        ListFixture f;
        f.resume(db, id);
        velmora::ChatMessage streaming;
        streaming.id = QStringLiteral("live");
        streaming.role = QStringLiteral("assistant");
        streaming.isStreaming = true;
        f.chat.addMessage(streaming);
        f.coalescer.flush();
        // 60 tokens a second in 16 ms frames: one token a frame, and a second one every fifth.
        std::vector<double> frames;
        double total = 0;
        int frame = 0;
        for (qsizetype at = 0; at < answer.size(); ++frame) {
            QElapsedTimer timer;
            timer.start();
            const int tokens = frame % 5 == 4 ? 2 : 1;
            for (int t = 0; t < tokens && at < answer.size(); ++t, at += 4) {
                f.chat.appendStreamingDelta(streaming.id, answer.mid(at, 4), {}, std::nullopt);
            }
            f.coalescer.flush();
            f.view->follower().scrollToEnd();
            f.view->viewport()->repaint();
            const double ms = timer.nsecsElapsed() / 1e6;
            frames.push_back(ms);
            total += ms;
        }
        state.counters["frames"] = frame;
        state.counters["total_ms"] = total;
        state.counters["p99_frame_ms"] = percentile(frames, 0.99);
        state.counters["max_frame_ms"] = percentile(frames, 1.0);
    }
}
BENCHMARK(BM_Stream57KB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
