// The export page's subject cards: 2,000 subjects as painted cards, a filter change of the
// enrolment window (the list rebuilt, laid out and painted) and the scroll frames of the list.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "client/data/export/export_service.h"
#include "client/data/stores/export_store.h"
#include "client/features/export/controllers/export_controller.h"
#include "client/features/export/widgets/subject_list_card.h"
#include "frame_percentiles.h"

namespace {

using bench_support::p99;

constexpr qint64 kDay = 86'400'000;
constexpr qint64 kCardsT0 = 1'700'000'000'000;

struct Page {
    std::shared_ptr<client::ExportStore> store =
        std::make_shared<client::ExportStore>(nullptr, nullptr, [] { return true; });
    std::shared_ptr<client::ExportController> controller =
        std::make_shared<client::ExportController>(nullptr, store, nullptr, nullptr, nullptr);
    client::SubjectListCard card;

    explicit Page(int subjects) {
        controller->selectedProject = framework::UserProject{};
        controller->selectedProject->id = 1;
        for (int i = 0; i < subjects; ++i) {
            models::UserSubject s;
            s.id = i + 1;
            s.name = QStringLiteral("被试%1号").arg(i);
            s.gender = 1 + i % 2;
            s.age = 20 + i % 50;
            s.subjectNum = QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
            s.baseTime = kCardsT0 + (i % 100) * kDay;
            controller->subjects.append(s);
            if (i % 3 == 0) controller->selectedSubjectIds.append(s.id);
        }
        card.resize(720, 560);
        card.show();
        card.refresh(*controller, true);
        QApplication::processEvents();
    }
};

// The enrolment window narrowed and widened in turn: the list rebuilt, laid out and painted.
void BM_SubjectCardsFilterChange(benchmark::State& state) {
    Page page(2000);
    QImage target(720, 560, QImage::Format_ARGB32_Premultiplied);
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        page.controller->updateBaseTimeRange(narrow ? kCardsT0 + 50 * kDay : 0, 0);
        page.card.refresh(*page.controller, true);
        QApplication::processEvents();
        page.card.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_SubjectCardsFilterChange)->Unit(benchmark::kMillisecond)->Iterations(40);

// 120 px down a frame and the window's own repaint through its backing store (what stays
// visible moves, the exposed strip of cards is painted); "full_repaint_p99_ms" also paints the
// whole card into a picture after each step, the cost of a frame that exposes everything.
void BM_SubjectCardsScrollFrame(benchmark::State& state) {
    Page page(2000);
    QImage target(720, 560, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = page.card.list()->verticalScrollBar();
    std::vector<double> frames;
    std::vector<double> full;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        bar->setValue(bar->value() + 120 >= bar->maximum() ? 0 : bar->value() + 120);
        QApplication::processEvents();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        page.card.render(&target);
        full.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p99_ms"] = p99(frames);
    state.counters["full_repaint_p99_ms"] = p99(full);
}
BENCHMARK(BM_SubjectCardsScrollFrame)->Iterations(400)->Unit(benchmark::kMillisecond);

}  // namespace
