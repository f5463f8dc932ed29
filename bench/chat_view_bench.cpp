// The chat view offscreen with the dialogue bench's settings: reopening a conversation of 200
// history rows (texts, markdown, pictures of declared size, reasoning) until it is laid out and
// painted at its end (goal 150 ms), and the agent chat's 57 KB markdown answer streamed at 60
// pieces a second in real time. BM_StreamedAnswer/0 lets the window repaint what each frame
// changed, as it does on screen; /1 also paints the whole view after each piece. Both count the UI
// thread's CPU time
// ("ui_total_ms", goal 150 ms for /0), the slowest piece with the frame it joined
// ("slowest_piece_ms", goal 16 ms) and the last tenth of the pieces against the first
// ("last_to_first_tenth", goal 1.5: flat). The list's difference is timed in list_diff_bench.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/chat.h"
#include "chat/widgets/chat_list.h"
#include "chat/widgets/chat_view.h"
#include "chat_answer.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/json/json.h"
#include "framework/data/sqlite/local_chat_history_provider.h"
#include "offscreen_paint.h"
#include "paced_stream.h"

namespace {

using bench_support::paint;

using framework::Json;
using Clock = std::chrono::steady_clock;

constexpr qint64 kAccount = 3;
constexpr qint64 kChat = 5;
constexpr qint64 kStart = 1'700'000'000'000;

using bench_support::runUntil;
using bench_support::threadMs;

Json author(bool own) {
    return own ? Json{{"id", kAccount}, {"nickName", "我"}}
               : Json{{"id", -1}, {"nickName", "助手"}};
}

// Row i of the stored conversation, with its history type.
std::pair<Json, int> historyRow(int i) {
    const std::string id = "h-" + std::to_string(i);
    const qint64 at = kStart + i * 20'000;
    switch (i % 5) {
        case 0:
            return {{{"author", author(true)},
                     {"id", id},
                     {"type", 100},
                     {"timestamp", at},
                     {"returnable", false},
                     {"content", "最近晚上总是睡不好，白天也没精神。"}},
                    100};
        case 1:
            return {{{"author", author(false)},
                     {"id", id},
                     {"type", 146},
                     {"content", "用户描述了睡眠问题，需要了解持续时间与影响。"},
                     {"isStop", true}},
                    146};
        case 2:
            return {{{"author", author(false)},
                     {"id", id},
                     {"type", 130},
                     {"returnable", false},
                     {"nodeId", 1},
                     {"options", Json::array()},
                     {"content", "## 建议\n\n- 固定作息时间\n- 睡前一小时不用手机\n- 适量运动"}},
                    130};
        case 3:
            return {{{"author", author(false)},
                     {"id", id},
                     {"type", 7},
                     {"name", "图.png"},
                     {"size", 2048},
                     {"uri", ""},
                     {"width", 640},
                     {"height", 480}},
                    7};
        default:
            return {{{"author", author(false)},
                     {"id", id},
                     {"type", 100},
                     {"timestamp", at},
                     {"returnable", false},
                     {"content", "明白了。这种情况持续多久了？是否影响到工作或学习？"}},
                    100};
    }
}

chat::ChatViewSettings benchSettings() {
    chat::ChatViewSettings settings;
    settings.tableType = 25;
    settings.modeType = 1;
    settings.tplId = 77;
    settings.chatId = kChat;
    return settings;
}

std::shared_ptr<chat::ChatMgr> idleManager() {
    return std::make_shared<chat::ChatMgr>(nullptr, nullptr, nullptr, [] { return kAccount; });
}

std::unique_ptr<chat::ChatView> openView(
    std::shared_ptr<framework::LocalChatHistoryProvider> history,
    std::shared_ptr<chat::ChatMgr> mgr) {
    chat::ChatView::Deps deps;
    deps.chatMgr = std::move(mgr);
    deps.history = std::move(history);
    deps.userId = kAccount;
    auto view = std::make_unique<chat::ChatView>(benchSettings(), std::move(deps));
    view->resize(1280, 800);
    view->show();
    return view;
}

void BM_ReopenConversation(benchmark::State& state) {
    QTemporaryDir folder;
    auto history = std::make_shared<framework::LocalChatHistoryProvider>(folder.path());
    // The provider's open finishes at once; it is a task only for its callers.
    auto opening = history->open();
    for (int i = 0; i < 200; ++i) {
        const auto [row, type] = historyRow(i);
        history->insert(QString::fromStdString(row["id"].get<std::string>()),
                        QString::fromStdString(row.dump()), type, 25, 1, 77, -1, kStart + i,
                        kAccount);
    }
    auto mgr = idleManager();
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto view = openView(history, mgr);
        chat::ChatList* list = view->chat()->list();
        // At the end: measuring the rows that come into view may move it, so again until it
        // stays.
        QScrollBar* bar = list->verticalScrollBar();
        for (int pass = 0; pass < 4; ++pass) {
            list->relayout();
            if (bar->value() == bar->maximum()) break;
            bar->setValue(bar->maximum());
        }
        paint(*view, canvas);
        benchmark::DoNotOptimize(list->rowCount());
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReopenConversation)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StreamedAnswer(benchmark::State& state) {
    // The agent chat's 57 KB answer (headings, tables, code, formulas) in 600 pieces of about
    // 95 bytes: ten seconds at 60 pieces a second.
    constexpr int kPieces = 600;
    constexpr auto kPieceGap = std::chrono::microseconds(1'000'000 / 60);
    const bool wholeView = state.range(0) != 0;
    const QString answer = bench::chatAnswer(57 * 1024);
    std::vector<std::string> parts(kPieces);
    for (int i = 0; i < kPieces; ++i) {
        const qsizetype from = answer.size() * i / kPieces;
        const qsizetype to = answer.size() * (i + 1) / kPieces;
        parts[i] = answer.mid(from, to - from).toStdString();
    }
    auto mgr = idleManager();
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> pieces(kPieces);
    for (auto _ : state) {
        chat::ChatView::Deps deps;
        deps.chatMgr = mgr;
        deps.userId = kAccount;
        chat::ChatViewSettings settings = benchSettings();
        settings.keepHistory = false;
        auto view = std::make_unique<chat::ChatView>(settings, std::move(deps));
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
        const QString topic = framework::EventType::buildSubMsg(kChat);
        const auto start = Clock::now();
        for (int i = 0; i < kPieces; ++i) {
            const Json chunk{{"author", author(false)},
                             {"id", "answer"},
                             {"type", 132},
                             {"content", parts[i]},
                             {"isStop", i == kPieces - 1}};
            const double t0 = threadMs();
            framework::Application::emit(
                topic, QVariant::fromValue(framework::SocketData{11180, 1, chunk}));
            // The piece's frame ends before the next piece comes; the last one's too.
            runUntil(start + (i + 1) * kPieceGap);
            if (wholeView) paint(*view, canvas);
            pieces[i] = threadMs() - t0;
        }
    }
    const auto tenth = [&](int which) {
        const int n = kPieces / 10;
        double sum = 0;
        for (int i = which * n; i < (which + 1) * n; ++i) sum += pieces[i];
        return sum;
    };
    double total = 0;
    for (double spent : pieces) total += spent;
    state.counters["ui_total_ms"] = total;
    state.counters["slowest_piece_ms"] = *std::max_element(pieces.begin(), pieces.end());
    state.counters["last_to_first_tenth"] = tenth(9) / tenth(0);
    state.SetLabel(wholeView ? "whole view painted per piece" : "window repaints what changed");
}
BENCHMARK(BM_StreamedAnswer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
