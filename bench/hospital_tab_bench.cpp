// The course record tab: 1,000 records with markdown bodies in the virtualised list of record
// cards, first paint and scroll frames, against a plain QListView of the same rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <algorithm>
#include <vector>

#include "client/features/subject/hospital_card_content.h"
#include "client/features/subject/hospital_record_tab.h"
#include "frame_percentiles.h"
#include "framework/platform/virtual_list_view.h"
#include "models/hospital/torvanel/ora_patient_process.h"

namespace {

using bench_support::percentile;

constexpr int kRecords = 1000;
constexpr int kTabWidth = 1200;
constexpr int kTabHeight = 700;
constexpr int kScrollSteps = 300;
// One wheel notch.
constexpr int kScrollStep = 120;

QList<client::HospitalCardContent> courseCards() {
    QList<client::HospitalCardContent> cards;
    for (int i = 0; i < kRecords; ++i) {
        models::OraPatientProcess process;
        process.id = i;
        process.recordTime = QStringLiteral("2025-11-21 09:00:00");
        process.recordContent =
            QStringLiteral("病情平稳，**睡眠改善**，情绪较前好转。").repeated(1 + i % 6);
        process.diaBasis = QStringLiteral("- 症状标准\n- 病程标准\n");
        cards.append(client::hospitalCard(process));
    }
    return cards;
}

QStringList plainRows(const QList<client::HospitalCardContent>& cards) {
    QStringList rows;
    for (const auto& card : cards) rows.append(card.title + u'\n' + card.text);
    return rows;
}

// Scrolls down a wheel notch at a time, one repaint per step; the 99th percentile frame.
double scrollFrames(QAbstractScrollArea& area) {
    QScrollBar* bar = area.verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer timer;
    for (int step = 1; step <= kScrollSteps; ++step) {
        timer.start();
        bar->setValue(std::min(bar->maximum(), step * kScrollStep));
        area.viewport()->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bar->setValue(0);
    return percentile(frames, 0.99);
}

void BM_CourseRecordTabFirstPaint(benchmark::State& state) {
    const QList<client::HospitalCardContent> cards = courseCards();
    for (auto _ : state) {
        client::HospitalRecordTab tab(client::HospitalRecordTab::Layout::full,
                                      QStringLiteral("暂无病程"));
        tab.resize(kTabWidth, kTabHeight);
        tab.show();
        tab.setCards(cards);
        tab.list()->relayout();
        tab.repaint();
        benchmark::DoNotOptimize(tab.list()->liveCount());
    }
}
BENCHMARK(BM_CourseRecordTabFirstPaint)->Unit(benchmark::kMillisecond);

void BM_CourseRecordTabScroll(benchmark::State& state) {
    client::HospitalRecordTab tab(client::HospitalRecordTab::Layout::full,
                                  QStringLiteral("暂无病程"));
    tab.resize(kTabWidth, kTabHeight);
    tab.show();
    tab.setCards(courseCards());
    tab.list()->relayout();
    double p99 = 0;
    for (auto _ : state) p99 = scrollFrames(*tab.list());
    state.counters["p99_frame_ms"] = p99;
    state.counters["live"] = tab.list()->liveCount();
}
BENCHMARK(BM_CourseRecordTabScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainListViewFirstPaint(benchmark::State& state) {
    QStringListModel model(plainRows(courseCards()));
    for (auto _ : state) {
        QListView view;
        view.setWordWrap(true);
        view.setUniformItemSizes(false);
        view.resize(kTabWidth, kTabHeight);
        view.setModel(&model);
        view.show();
        view.repaint();
        benchmark::DoNotOptimize(view.model());
    }
}
BENCHMARK(BM_PlainListViewFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PlainListViewScroll(benchmark::State& state) {
    QStringListModel model(plainRows(courseCards()));
    QListView view;
    view.setWordWrap(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(kTabWidth, kTabHeight);
    view.setModel(&model);
    view.show();
    double p99 = 0;
    for (auto _ : state) p99 = scrollFrames(view);
    state.counters["p99_frame_ms"] = p99;
}
BENCHMARK(BM_PlainListViewScroll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
