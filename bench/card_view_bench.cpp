// The card view offscreen, as a subject sees it: a frame published on the bus until the new card
// is laid out and painted (a single choice with 10 choices, 6 options, an explanation with four
// rings), and a 20 KB summary streamed in 400 pieces at 60 a second in real time: the UI
// thread's CPU time per piece with the frame it joined and the window's own repaint of what
// changed ("p50_ms", "p99_ms", goal 4 ms), a full repaint of the view after each piece apart
// ("paint_p50", "paint_p99"), and rebuilds per piece. BM_MatrixFrameToPaintedCard does the same
// for a question matrix (223) of 20, 100 and 300 questions (goal 100 ms at 100);
// BM_MatrixScrollEvent moves the 300-question form's body scroll bar one step at a time, each
// step with its handling (the side navigation's nearest question) and the repaint it causes
// (goal 1 ms per event).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/card_view.h"
#include "chat/widgets/card/matrix/matrix_viewport.h"
#include "chat/widgets/card/matrix_card.h"
#include "framework/config/application.h"
#include "framework/core/event/socket_data.h"
#include "framework/core/json/json.h"
#include "models/messages/quiz_messages.h"
#include "offscreen_paint.h"
#include "paced_stream.h"

namespace {

using bench_support::paint;

using framework::Json;

class MuteSpeaker : public chat::TextSpeaker {
public:
    bool say(const QString&) override { return false; }
    bool stop() override { return true; }
};

Json header(qint64 type, const char* id) {
    return {{"author", {{"id", -1}, {"nickName", ""}}},
            {"id", id},
            {"chatId", 41},
            {"tplId", 9001},
            {"type", type},
            {"returnable", true},
            {"nodeId", 12}};
}

Json radioFrame() {
    Json choices = Json::array();
    for (int i = 0; i < 10; ++i)
        choices.push_back({{"nodeId", 100 + i},
                           {"text", "选项 " + std::to_string(i) + "：最近两周的睡眠情况"},
                           {"score", i},
                           {"index", i}});
    Json j = header(211, "radio");
    j.update({{"cur", 3},
              {"total", 10},
              {"label", "下一步"},
              {"value", ""},
              {"index", Json::array()},
              {"nextAction", 1},
              {"info",
               {{"text", "最近睡得好吗？"},
                {"nodeId", 12},
                {"nodeType", 209},
                {"jsonId", 9001},
                {"dimId", "A"},
                {"options", choices},
                {"guidelines", "请如实回答"}}}});
    return j;
}

Json optionsFrame() {
    Json options = Json::array();
    for (int i = 0; i < 6; ++i)
        options.push_back({{"text", "选择 " + std::to_string(i)}, {"type", "opt"}});
    Json j = header(200, "options");
    j.update({{"multiple", false}, {"text", "请选择你的情况"}, {"options", options}});
    return j;
}

Json explainFrame() {
    models::QuizExplainMessage message;
    message.id = QStringLiteral("explain");
    message.nodeId = 12;
    message.returnable = true;
    for (int i = 0; i < 4; ++i) {
        models::QuizExplainItemData item;
        item.original = 10 + i;
        item.originalTotal = 40;
        item.score = 60 + i * 5;
        item.text = QStringLiteral("维度%1").arg(i);
        item.explain = QStringLiteral("良好");
        message.dims.append(item);
    }
    Json j = message.toJson();
    j["type"] = 202;
    return j;
}

void publish(const Json& payload) {
    framework::Application::emit(QStringLiteral("onSocketMsg_11"),
                                 QVariant::fromValue(framework::SocketData{11133, 1, payload}));
}

std::unique_ptr<chat::CardView> makeView(std::shared_ptr<chat::ChatMgr> mgr) {
    auto view = std::make_unique<chat::CardView>(
        chat::CardView::Options{.onClose = [] {},
                                .headerRow = nullptr,
                                .showType = chat::ShowType::doctor,
                                .services = {.chatMgr = std::move(mgr)},
                                .speakers = [] { return std::make_unique<MuteSpeaker>(); }});
    view->resize(1280, 800);
    view->show();
    QApplication::processEvents();
    return view;
}

using bench_support::runUntil;
using bench_support::threadMs;

void BM_FrameToPaintedCard(benchmark::State& state) {
    const Json frames[] = {radioFrame(), optionsFrame(), explainFrame()};
    const Json& frame = frames[state.range(0)];
    auto mgr = std::make_shared<chat::ChatMgr>(nullptr, nullptr, nullptr, [] { return qint64(1); });
    auto view = makeView(mgr);
    QImage canvas(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        publish(frame);
        QApplication::processEvents();  // the rebuild of this turn
        paint(*view, canvas);
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 0   ? "radio, 10 choices"
                   : state.range(0) == 1 ? "6 options"
                                         : "explanation, 4 rings");
}
BENCHMARK(BM_FrameToPaintedCard)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_StreamedSummary(benchmark::State& state) {
    constexpr int kPieces = 400;
    // 400 pieces of about 50 bytes: 20 KB of prose in all.
    const std::string piece = "睡眠质量较差，建议规律作息。 ";
    auto mgr = std::make_shared<chat::ChatMgr>(nullptr, nullptr, nullptr, [] { return qint64(1); });
    constexpr auto kPieceGap = std::chrono::microseconds(1'000'000 / 60);
    std::vector<double> times, paints;
    double rebuildsPerPiece = 0;
    for (auto _ : state) {
        auto view = makeView(mgr);
        QImage canvas(view->size(), QImage::Format_ARGB32_Premultiplied);
        Json start = header(132, "summary");
        start.update({{"content", "# 总结\n"}, {"isStart", true}, {"isStop", false}});
        publish(start);
        QApplication::processEvents();
        const int before = view->rebuildCount();
        const auto begun = std::chrono::steady_clock::now();
        for (int i = 0; i < kPieces; ++i) {
            Json next = header(132, "summary");
            next.update({{"content", piece}, {"isStop", false}});
            const double t0 = threadMs();
            publish(next);
            // The piece's frame and the window's repaint of what it changed run before the next
            // piece comes.
            runUntil(begun + (i + 1) * kPieceGap);
            const double t1 = threadMs();
            times.push_back(t1 - t0);
            paint(*view, canvas);
            paints.push_back(threadMs() - t1);
        }
        rebuildsPerPiece = double(view->rebuildCount() - before) / kPieces;
    }
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    std::sort(paints.begin(), paints.end());
    state.counters["paint_p50"] = paints[paints.size() / 2];
    state.counters["paint_p99"] = paints[paints.size() * 99 / 100];
    state.counters["rebuilds_per_piece"] = rebuildsPerPiece;
}
BENCHMARK(BM_StreamedSummary)->Iterations(3)->Unit(benchmark::kMillisecond);

// A form of `questions` questions in turn: a text input, a single choice, a scored choice of four
// and a slider.
Json matrixFrame(int questions, const std::string& id) {
    Json items = Json::array();
    for (int i = 0; i < questions; ++i) {
        const qint64 node = 1000 + i;
        const std::string title = "问题 " + std::to_string(i + 1);
        Json data{{"text", title}, {"nodeId", node}, {"marks", Json::array()}};
        switch (i % 4) {
            case 0:
                data.update({{"nodeType", 201},
                             {"inputType", 1},
                             {"key", "k" + std::to_string(i)},
                             {"placeholder", "请输入"},
                             {"maxLines", 1}});
                break;
            case 1:
                data.update({{"nodeType", 200},
                             {"key", "k" + std::to_string(i)},
                             {"max", 0},
                             {"style", ""},
                             {"options", Json::array({{{"text", "是"}, {"value", "1"}},
                                                      {{"text", "否"}, {"value", "0"}}})}});
                break;
            case 2: {
                Json choices = Json::array();
                for (int c = 0; c < 4; ++c)
                    choices.push_back({{"nodeId", node * 10 + c},
                                       {"text", "选项 " + std::to_string(c)},
                                       {"score", c}});
                data.update(
                    {{"nodeType", 209}, {"jsonId", 9004}, {"dimId", "A"}, {"options", choices}});
                break;
            }
            default:
                data.update({{"nodeType", 206},
                             {"sliderType", 1},
                             {"max", 10},
                             {"min", 0},
                             {"left", "0"},
                             {"right", "10"},
                             {"step", 1},
                             {"key", "k" + std::to_string(i)},
                             {"value", 5},
                             {"start", 0},
                             {"end", 0}});
        }
        items.push_back({{"text", title}, {"nodeType", data["nodeType"]}, {"nodeData", data}});
    }
    Json j = header(223, id.c_str());
    j["info"] = {
        {"text", "表单"}, {"nodeId", 12}, {"nodeType", 223}, {"items", items}, {"layoutMode", 0}};
    return j;
}

void BM_MatrixFrameToPaintedCard(benchmark::State& state) {
    const int questions = int(state.range(0));
    auto mgr = std::make_shared<chat::ChatMgr>(nullptr, nullptr, nullptr, [] { return qint64(1); });
    auto view = makeView(mgr);
    QImage canvas(view->size(), QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        // A new message each round, so each is a new card.
        publish(matrixFrame(questions, "matrix-" + std::to_string(++round)));
        QApplication::processEvents();
        paint(*view, canvas);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(questions) + " questions");
}
BENCHMARK(BM_MatrixFrameToPaintedCard)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_MatrixScrollEvent(benchmark::State& state) {
    auto mgr = std::make_shared<chat::ChatMgr>(nullptr, nullptr, nullptr, [] { return qint64(1); });
    auto view = makeView(mgr);
    publish(matrixFrame(300, "matrix-scroll"));
    QApplication::processEvents();
    auto* card = qobject_cast<chat::MatrixCard*>(view->model().bottomWidget);
    QScrollBar* bar = card && card->viewport()->bodyScroll()
                          ? card->viewport()->bodyScroll()->verticalScrollBar()
                          : nullptr;
    if (!bar || bar->maximum() <= 0) {
        state.SkipWithError("the form does not scroll");
        return;
    }
    const int step = std::max(1, bar->singleStep() * 3);  // one wheel notch
    int value = 0;
    std::vector<double> handling;
    for (auto _ : state) {
        value = value + step > bar->maximum() ? 0 : value + step;
        const double t0 = threadMs();
        bar->setValue(value);  // the scroll and its handler
        handling.push_back(threadMs() - t0);
        QApplication::processEvents();  // the repaint it causes
    }
    std::sort(handling.begin(), handling.end());
    state.counters["handler_p50_ms"] = handling[handling.size() / 2];
    state.counters["handler_p99_ms"] = handling[handling.size() * 99 / 100];
    state.counters["range_px"] = bar->maximum();
    state.counters["current_index"] = card->viewport()->currentIndex();
}
BENCHMARK(BM_MatrixScrollEvent)->Unit(benchmark::kMillisecond);

}  // namespace
