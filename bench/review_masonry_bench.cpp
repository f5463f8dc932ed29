// The review pages' card grids, offscreen: the comparison page's 9 completion cards with their
// collapsed texts built and laid out at the page's width (all in a masonry grid, and as the
// page's virtualised grid shows them), 200 collapsed texts measured again
// after a window resize, and a history page of 200 scoring cards built and laid out, then laid
// out again at another window width. The application's theme is installed, so texts are set in
// its fonts and widgets polished through its style sheet as in the application.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <vector>

#include "client/features/common/expandable_text.h"
#include "client/features/review/components/completions_card.h"
#include "client/features/review/history/history_cards.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/masonry_grid.h"
#include "framework/theme/app_theme.h"
#include "models/warehouse/dwd_gpt_completions.h"
#include "virtual_grid_bench.h"

namespace {

void installTheme() {
    static const bool installed = [] {
        framework::AppTheme::instance().install(framework::Brightness::Light);
        return true;
    }();
    (void)installed;
}

QString longText(int i) {
    return QStringLiteral("第%1条回答：患者情绪低落，兴趣减退，入睡困难，早醒，自觉精力下降。")
        .arg(i)
        .repeated(6);
}

models::DwdGptCompletions completion(int i) {
    models::DwdGptCompletions c;
    c.id = i;
    c.instruct = QStringLiteral("请总结病历");
    c.input = longText(i);
    c.output = longText(i) + QStringLiteral("/\n建议复诊");
    c.model = QStringLiteral("m-a");
    c.temperature = 1;
    c.score = i % 2;
    return c;
}

void BM_ComparisonPageOfNineCards(benchmark::State& state) {
    installTheme();
    for (auto _ : state) {
        QWidget page;
        auto* grid = new framework::MasonryGrid(500, 20, &page);
        for (int i = 0; i < 9; ++i) {
            grid->addWidget(
                new client::CompletionsCard(QStringLiteral("病历摘要"), completion(i), nullptr));
        }
        page.resize(900, 1200);
        grid->setGeometry(QRect(0, 0, 900, grid->heightForWidth(900)));
        benchmark::DoNotOptimize(grid->heightForWidth(900));
    }
}
BENCHMARK(BM_ComparisonPageOfNineCards)->Unit(benchmark::kMillisecond);

// The comparison page as the screen builds it: the 9 cards of a page in a virtualised grid at
// the page's width and height, made as they come near the viewport; built, laid out and painted.
void BM_ComparisonPageVirtualised(benchmark::State& state) {
    installTheme();
    QList<models::DwdGptCompletions> page;
    for (int i = 0; i < 9; ++i) page.append(completion(i));
    QList<framework::KeyedCards::Entry> entries;
    for (qsizetype i = 0; i < page.size(); ++i) entries.append({QString::number(i), 1, 0, i});
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_support::paintVirtualGrid(
            entries, 500, 20, {900, 640}, 300,
            [&page](const framework::KeyedCards::Entry& entry) -> QWidget* {
                return new client::CompletionsCard(QStringLiteral("病历摘要"), page[entry.source],
                                                   nullptr);
            }));
    }
}
BENCHMARK(BM_ComparisonPageVirtualised)->Unit(benchmark::kMillisecond);

void BM_RelayoutOf200CollapsedTexts(benchmark::State& state) {
    installTheme();
    std::vector<std::unique_ptr<client::ExpandableText>> texts;
    for (int i = 0; i < 200; ++i) {
        texts.push_back(std::make_unique<client::ExpandableText>(longText(i), 1 + i % 4));
        texts.back()->resize(400, 100);
        texts.back()->heightForWidth(400);
    }
    int width = 400;
    for (auto _ : state) {
        // Each pass is a width none of the last passes had: a text keeps its last few widths.
        width = 360 + (width - 360 + 1) % 41;
        int total = 0;
        for (auto& t : texts) total += t->heightForWidth(width);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RelayoutOf200CollapsedTexts)->Unit(benchmark::kMillisecond);

client::DwdScoringManual historyScoring(int i) {
    client::DwdScoringManual s;
    s.tableId = 1002 + i % 19;
    s.empi = QStringLiteral("E1001");
    s.input = QStringLiteral("入睡困难，早醒");
    s.output = QStringLiteral("是否描述首发症状");
    s.createTime = 1767225600000 + i * 60000;
    return s;
}

void BM_HistoryPageOf200Cards(benchmark::State& state) {
    installTheme();
    for (auto _ : state) {
        QWidget page;
        auto* grid = new framework::MasonryGrid(400, 20, &page);
        for (int i = 0; i < 200; ++i)
            grid->addWidget(new client::ScoringHistoryCard(historyScoring(i)));
        page.resize(1240, 800);
        grid->setGeometry(QRect(0, 0, 1240, grid->heightForWidth(1240)));
        benchmark::DoNotOptimize(grid->heightForWidth(1240));
    }
}
BENCHMARK(BM_HistoryPageOf200Cards)->Unit(benchmark::kMillisecond);

// The history page as the screen builds it: a virtualised grid whose cards are made as they come
// near the viewport, for pages of 100 to 5,000 records; built, laid out and painted once.
void BM_HistoryPageVirtualised(benchmark::State& state) {
    installTheme();
    QList<client::DwdScoringManual> records;
    for (int i = 0; i < state.range(0); ++i) records.append(historyScoring(i));
    QList<framework::KeyedCards::Entry> entries;
    for (qsizetype i = 0; i < records.size(); ++i) entries.append({QString::number(i), 1, 0, i});
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench_support::paintVirtualGrid(
            entries, 400, 20, {1240, 800}, 110,
            [&records](const framework::KeyedCards::Entry& entry) -> QWidget* {
                return new client::ScoringHistoryCard(records[entry.source]);
            }));
    }
}
BENCHMARK(BM_HistoryPageVirtualised)
    ->Arg(100)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void BM_HistoryPageResize(benchmark::State& state) {
    installTheme();
    QWidget page;
    auto* grid = new framework::MasonryGrid(400, 20, &page);
    for (int i = 0; i < 200; ++i)
        grid->addWidget(new client::ScoringHistoryCard(historyScoring(i)));
    int width = 1240;
    grid->setGeometry(QRect(0, 0, width, grid->heightForWidth(width)));
    for (auto _ : state) {
        width = width == 1240 ? 1000 : 1240;  // three columns, then two
        grid->setGeometry(QRect(0, 0, width, grid->heightForWidth(width)));
        benchmark::DoNotOptimize(grid->heightForWidth(width));
    }
}
BENCHMARK(BM_HistoryPageResize)->Unit(benchmark::kMillisecond);

}  // namespace
