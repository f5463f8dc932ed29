// The data console's list operations on the UI thread over 100k and 500k mixed rows: keyword
// search (a fresh match list each time), a page turn on the kept match list, the length filter
// by each key, cleaning in each mode, conversion, and building a page of 20 cards in line and
// full mode.
#include <benchmark/benchmark.h>

#include <QWidget>
#include <memory>

#include "agent/dataset/dataset_console.h"
#include "agent/dataset/message/dataset_row_cards.h"
#include "models/dataset/dataset_message.h"

namespace {

models::DatasetRows openAiRows(qint64 n) {
    models::DatasetRows rows;
    rows.reserve(n);
    for (qint64 i = 0; i < n; ++i) {
        auto row = std::make_shared<models::OpenAIJson>();
        QList<models::DatasetChatMessage> messages;
        messages.append({QStringLiteral("system"), QStringLiteral("你是一名睡眠科医生。")});
        messages.append({QStringLiteral("user"),
                         QStringLiteral("第%1位受试者：最近两周入睡困难，夜里醒来三次。").arg(i)});
        messages.append({QStringLiteral("assistant"),
                         QStringLiteral("建议规律作息，睡前避免使用手机，必要时复诊。")});
        row->messages = messages;
        rows.append(std::move(row));
    }
    return rows;
}

// Fresh rows for a pass that changes them.
models::DatasetRows clones(const models::DatasetRows& source) {
    models::DatasetRows copies;
    copies.reserve(source.size());
    for (const auto& row : source) copies.append(row->clone());
    return copies;
}

void BM_KeywordSearch(benchmark::State& state) {
    agent::DatasetConsole console;
    console.replaceRows(openAiRows(state.range(0)));
    const QStringList words{QStringLiteral("入睡"), QStringLiteral("复诊"), QStringLiteral("手机")};
    const QString keywords = words.mid(0, state.range(1)).join(QLatin1Char(' '));
    for (auto _ : state) {
        console.rowsEdited();  // a fresh match list every time
        benchmark::DoNotOptimize(console.refreshData(1, {{}, {}, {}, keywords}).total);
    }
}
BENCHMARK(BM_KeywordSearch)
    ->ArgsProduct({{100000, 500000}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

void BM_PageTurnOnKeptMatches(benchmark::State& state) {
    agent::DatasetConsole console;
    console.replaceRows(openAiRows(state.range(0)));
    const agent::DatasetFilter filter{{}, {}, {}, QStringLiteral("入睡")};
    console.refreshData(1, filter);
    qint64 page = 1;
    for (auto _ : state) {
        page = page % 1000 + 1;
        benchmark::DoNotOptimize(console.refreshData(page, filter).rows.size());
    }
}
BENCHMARK(BM_PageTurnOnKeptMatches)->Arg(100000)->Arg(500000)->Unit(benchmark::kMicrosecond);

void BM_CleanAndConvert(benchmark::State& state) {
    const models::DatasetRows source = openAiRows(100000);
    for (auto _ : state) {
        state.PauseTiming();
        agent::DatasetConsole console;
        console.replaceRows(clones(source));
        state.ResumeTiming();
        switch (state.range(0)) {
            case 0:
                console.clean(QStringLiteral("手机"), false, false, false);
                break;
            case 11:
                console.convertAll(11);
                break;
            default:
                console.convertAll(30);
        }
    }
    state.SetLabel(state.range(0) == 0 ? "clean"
                                       : "convert 10 -> " + std::to_string(state.range(0)));
}
BENCHMARK(BM_CleanAndConvert)->Arg(0)->Arg(11)->Arg(30)->Unit(benchmark::kMillisecond);

// The length filter by each message role of the transcript, a fresh match list each time.
void BM_FilterByKey(benchmark::State& state) {
    static const char* const kKeys[] = {"system", "user", "assistant"};
    agent::DatasetConsole console;
    console.replaceRows(openAiRows(100000));
    const QString key = QLatin1String(kKeys[state.range(0)]);
    for (auto _ : state) {
        console.rowsEdited();
        benchmark::DoNotOptimize(
            console.refreshData(1, {key, QStringLiteral("5"), QStringLiteral("40"), {}}).total);
    }
    state.SetLabel(kKeys[state.range(0)]);
}
BENCHMARK(BM_FilterByKey)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Each cleaning mode (word, whole line, line of the word, sentence) with a literal word and one
// that is no valid pattern, over 100,000 transcripts.
void BM_CleanModes(benchmark::State& state) {
    const models::DatasetRows source = openAiRows(100000);
    const int mode = int(state.range(0));
    const QString word = state.range(1) == 0 ? QStringLiteral("手机") : QStringLiteral("(手机");
    for (auto _ : state) {
        state.PauseTiming();
        agent::DatasetConsole console;
        console.replaceRows(clones(source));
        state.ResumeTiming();
        console.clean(word, mode == 1, mode == 2, mode == 3);
    }
    static const char* const kModes[] = {"word", "row", "row of word", "sentence"};
    state.SetLabel(std::string(kModes[mode]) + (state.range(1) == 0 ? ", literal" : ", invalid"));
}
BENCHMARK(BM_CleanModes)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_PageOfCards(benchmark::State& state) {
    const models::DatasetRows rows = openAiRows(20);
    for (auto _ : state) {
        QWidget page;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            agent::buildDatasetRowCard(rows[i], {i, static_cast<int>(state.range(0)), [] {}, {}},
                                       &page);
        }
        page.resize(1200, 2000);
        page.ensurePolished();
        benchmark::DoNotOptimize(page.sizeHint());
    }
    state.SetLabel(state.range(0) ? "line mode" : "full mode");
}
BENCHMARK(BM_PageOfCards)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
