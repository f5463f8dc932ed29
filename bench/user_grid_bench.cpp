// The user data grids: the questionnaire grid's builders for 2,000 results of 100 questions and
// 10 dimensions (and 5,000 × 300 × 20), the first paint of the built grid and its scroll frames
// with the two frozen columns, down and sideways.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "client/features/export/user/user_data_table_format.h"
#include "frame_percentiles.h"
#include "framework/platform/data_grid/data_grid.h"

namespace {

using bench_support::p99;

models::UserQuizDetail detail(int results, int questions, int dimensions) {
    models::UserQuizDetail d;
    const QString options = QStringLiteral(
        R"({"options":[{"nodeId":1,"text":"从不","score":0},{"nodeId":2,"text":"偶尔","score":1},)"
        R"({"nodeId":3,"text":"经常","score":2},{"nodeId":4,"text":"总是","score":3}]})");
    for (int q = 0; q < questions; ++q) {
        models::QuizQuestionData question;
        question.nodeId = 1000 + q;
        question.posX = (q * 37) % questions;
        question.text = QStringLiteral("第%1题：最近两周的感受").arg(q + 1);
        question.infoJson = options;
        d.questionList.append(question);
    }
    for (int k = 0; k < dimensions; ++k) {
        models::QuizSettleItemData dim;
        dim.dimId = 1 + k;
        dim.text = QStringLiteral("维度%1").arg(k + 1);
        dim.originalTotal = 30;
        d.dimList.append(dim);
    }
    for (int r = 0; r < results; ++r) {
        models::UserQuiz quiz;
        quiz.userId = 100 + r;
        quiz.twinNum = QStringLiteral("S%1").arg(r);
        quiz.twinName = QStringLiteral("被试%1").arg(r);
        quiz.startTime = 1'700'000'000'000 + r * 60'000LL;
        quiz.createTime = quiz.startTime.value_or(0) + 600'000;
        QString scores = QStringLiteral("{");
        for (int q = 0; q < questions; ++q) {
            if (q > 0) scores += u',';
            scores += QStringLiteral(R"("%1":{"nodeId":%1,"dimId":"%2","score":%3})")
                          .arg(1000 + q)
                          .arg(1 + q % dimensions)
                          .arg((r + q) % 4);
        }
        quiz.scores = scores + u'}';
        QString results = QStringLiteral("[");
        for (int k = 0; k < dimensions; ++k) {
            if (k > 0) results += u',';
            results += QStringLiteral(R"({"dimId":%1,"original":%2,"text":"维度"})")
                           .arg(1 + k)
                           .arg((r + k) % 30);
        }
        quiz.results = results + u']';
        d.userQuizList.append(quiz);
    }
    return d;
}

void BM_QuizGridBuild(benchmark::State& state) {
    const models::UserQuizDetail input =
        detail(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) benchmark::DoNotOptimize(client::buildQuizGrid(input));
}
BENCHMARK(BM_QuizGridBuild)
    ->Args({2000, 100, 10})
    ->Args({5000, 300, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The grid as the user data tables show it, with its content laid out.
void showGrid(framework::DataGrid& view, const client::UserDataGrid& grid) {
    view.setRowHeight(45);
    view.setHeaderHeight(45);
    view.resize(1200, 700);
    view.show();
    view.setContent(grid.columns, grid.rows);
    QApplication::processEvents();
}

// The built grid handed to a shown DataGrid, laid out and painted once.
void BM_QuizGridFirstPaint(benchmark::State& state) {
    const client::UserDataGrid grid = client::buildQuizGrid(detail(2000, 100, 10));
    QImage target(1200, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        framework::DataGrid view;
        showGrid(view, grid);
        view.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_QuizGridFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

// One scroll frame as the window shows it: a step down (90 px) or sideways (200 px) and the
// window's own repaint through its backing store, which moves what stays visible and paints
// the exposed strip and the frozen columns. "full_repaint_p99_ms" also paints the whole grid
// into a picture after each step, the cost of a frame that exposes everything.
void BM_QuizGridScrollFrame(benchmark::State& state) {
    const bool sideways = state.range(0) == 1;
    const client::UserDataGrid grid = client::buildQuizGrid(detail(2000, 100, 10));
    framework::DataGrid view;
    showGrid(view, grid);
    QImage target(1200, 700, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar =
        sideways ? view.view()->horizontalScrollBar() : view.view()->verticalScrollBar();
    const int step = sideways ? 200 : 90;
    std::vector<double> frames;
    std::vector<double> full;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        QApplication::processEvents();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        view.render(&target);
        full.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p99_ms"] = p99(frames);
    state.counters["full_repaint_p99_ms"] = p99(full);
}
BENCHMARK(BM_QuizGridScrollFrame)
    ->ArgName("sideways")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace
