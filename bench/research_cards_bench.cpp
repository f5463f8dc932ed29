// The subject cards of one subject page (36) built, laid out and painted offscreen (one widget
// each, and through the screen's virtualised grid), and the two per-subject computations on their
// own, on generated subjects.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "framework/core/clock.h"
#include "framework/platform/masonry_grid.h"
#include "framework/utils/date_utils.h"
#include "research/widgets/research_cards.h"
#include "virtual_grid_bench.h"

namespace {

constexpr qint64 kBenchDayMs = 86'400'000;

QList<models::UserSubject> subjects(int count) {
    QList<models::UserSubject> out;
    const qint64 now = framework::Clock::nowMs();
    for (int i = 0; i < count; ++i) {
        models::UserSubject s;
        s.id = i;
        s.name = QStringLiteral("被试%1").arg(i);
        s.status = i % 5 == 0 ? 0 : 1;
        s.gender = i % 2 + 1;
        s.age = 20 + i;
        s.userId = i % 3;
        s.baseTime = now - (i % 40) * kBenchDayMs;
        s.mainProgress = i * 3 % 100;
        s.mainAverage = 4;
        s.taskProgress = i * 7 % 100;
        s.taskTotal = 12;
        s.subjectNum = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
        s.reportActivity =
            QStringLiteral(R"({"%1":2})").arg(framework::buildUsageList().value(i % 7));
        out.append(s);
    }
    return out;
}

void BM_SubjectPageBuiltLaidOutAndPainted(benchmark::State& state) {
    const QList<models::UserSubject> page = subjects(36);
    const std::optional<QString> phases = QStringLiteral("0W,4W,8W,12W");
    QImage target(1280, 2400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QWidget grid;
        auto* layout = new QGridLayout(&grid);
        for (qsizetype i = 0; i < page.size(); ++i) {
            layout->addWidget(
                new research::SubjectCard(page[i], {},
                                          {.actionText = QStringLiteral("详情"), .phases = phases}),
                int(i / 4), int(i % 4));
        }
        grid.resize(1280, grid.sizeHint().height());
        layout->activate();
        grid.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetItemsProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_SubjectPageBuiltLaidOutAndPainted)->Unit(benchmark::kMillisecond);

// The subject list's page change: 36 cards into the masonry grid at the list's width, laid
// out and painted.
void BM_SubjectPageInMasonryGrid(benchmark::State& state) {
    const QList<models::UserSubject> page = subjects(36);
    const std::optional<QString> phases = QStringLiteral("0W,4W,8W,12W");
    QImage target(1240, 2400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QWidget cards;
        auto* grid = new framework::MasonryGrid(400, 20, &cards);
        for (const models::UserSubject& subject : page) {
            grid->addWidget(new research::SubjectCard(
                subject, {}, {.actionText = QStringLiteral("详情"), .phases = phases}));
        }
        cards.resize(1240, grid->heightForWidth(1240));
        grid->activate();
        cards.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
    state.SetItemsProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_SubjectPageInMasonryGrid)->Unit(benchmark::kMillisecond);

// The subject list as the screen shows it: the page's cards in a virtualised grid at the list's
// width and height, made as they come near the viewport; a page of 36, and lists of 100 to 5,000.
void BM_SubjectPageVirtualised(benchmark::State& state) {
    const QList<models::UserSubject> page = subjects(int(state.range(0)));
    const std::optional<QString> phases = QStringLiteral("0W,4W,8W,12W");
    QList<framework::KeyedCards::Entry> entries;
    for (qsizetype i = 0; i < page.size(); ++i) entries.append({QString::number(i), 1, 0, i});
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_support::paintVirtualGrid(
            entries, 400, 20, {1240, 640}, 130,
            [&](const framework::KeyedCards::Entry& entry) -> QWidget* {
                return new research::SubjectCard(
                    page[entry.source], {},
                    {.actionText = QStringLiteral("详情"), .phases = phases});
            }));
    }
}
BENCHMARK(BM_SubjectPageVirtualised)
    ->Arg(36)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// One step of a window drag: the page's grid laid out again 8 pixels wider or narrower.
void BM_SubjectPageRelayoutStep(benchmark::State& state) {
    const QList<models::UserSubject> page = subjects(36);
    QWidget cards;
    auto* grid = new framework::MasonryGrid(400, 20, &cards);
    for (const models::UserSubject& subject : page) {
        grid->addWidget(
            new research::SubjectCard(subject, {}, {.actionText = QStringLiteral("详情")}));
    }
    cards.resize(1000, grid->heightForWidth(1000));
    cards.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    int width = 1000;
    int step = 8;
    for (auto _ : state) {
        width += step;
        if (width > 1240 || width < 1000) step = -step;
        // The cards take their new sizes and lay out their own contents.
        cards.resize(width, grid->heightForWidth(width));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_SubjectPageRelayoutStep)->Unit(benchmark::kMillisecond);

void BM_NextVisit(benchmark::State& state) {
    const QList<models::UserSubject> page = subjects(36);
    const std::optional<QString> phases = QStringLiteral("0W,4W,8W,12W,24W,52W");
    const qint64 today = framework::getSomeDayStart(framework::Clock::now());
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            research::SubjectCard::nextVisit(page[i++ % page.size()], phases, today));
    }
}
BENCHMARK(BM_NextVisit);

void BM_ActivityDots(benchmark::State& state) {
    const QList<models::UserSubject> page = subjects(36);
    const QList<QString> days = framework::buildUsageList();
    qsizetype i = 0;
    for (auto _ : state) {
        const models::UserSubject& s = page[i++ % page.size()];
        benchmark::DoNotOptimize(research::SubjectCard::activityDays(s.reportActivityMap(), days));
        benchmark::DoNotOptimize(research::SubjectCard::activityDays(s.deviceActivityMap(), days));
    }
}
BENCHMARK(BM_ActivityDots);

}  // namespace
