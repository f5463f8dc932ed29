// Research export tables and the decoding of embedded texts on generated data.

#include <benchmark/benchmark.h>

#include <QFile>

#include "models/export/table_records.h"
#include "models/export/wide_tables.h"
#include "models/research/merged_results.h"
#include "models/user/user_summary.h"

namespace {

using framework::Json;

// The process's peak resident memory in KiB (VmHWM), 0 where /proc is missing.
double peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

models::SubjectTimeSeriesTable wideTable(int rows, int columns) {
    models::SubjectTimeSeriesTable t;
    for (int c = 0; c < columns; ++c) {
        const QString key = QStringLiteral("col%1").arg(c);
        t.columns.append({key, QStringLiteral("列%1").arg(c), {}});
    }
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0));
    t.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        models::ExportValues values;
        for (int c = 0; c < columns; ++c) {
            if ((r + c) % 7 == 0) continue;  // some cells are missing
            values.insert(t.columns[c].key, c % 3 == 0 ? Json(r * 0.5) : Json(qint64(r + c)));
        }
        t.rows.append({start.addSecs(60LL * r), std::move(values)});
    }
    return t;
}

void BM_ToExcelRows(benchmark::State& state) {
    const models::SubjectTimeSeriesTable t = wideTable(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(t.toExcelRows());
    const double cells = double(state.range(0)) * double(state.range(1));
    state.counters["s_per_cell"] = benchmark::Counter(
        cells * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["peak_KiB"] = peakKiB();
}
// A cohort of 500 subjects by 2,000 columns, and 30 days of minutes by 100 columns.
BENCHMARK(BM_ToExcelRows)->Args({500, 2000})->Args({43200, 100})->Unit(benchmark::kMillisecond);

void BM_TableRowGetValue(benchmark::State& state) {
    constexpr int kRows = 100000;
    constexpr int kHeaders = 50;
    QList<QString> props;
    for (int h = 0; h < kHeaders; ++h) props.append(QStringLiteral("prop%1").arg(h));
    QList<models::TableRow> rows(kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int h = 0; h < kHeaders; ++h) rows[r].grids.append({props[h], Json(r + h)});
    }
    for (auto _ : state) {
        qint64 sum = 0;
        for (const models::TableRow& row : rows) {
            for (const QString& p : props) sum += row.getValue(p).get<qint64>();
        }
        benchmark::DoNotOptimize(sum);
    }
}
// Every header of 100,000 rows of 50 headers.
BENCHMARK(BM_TableRowGetValue)->Unit(benchmark::kMillisecond);

void BM_SummaryCategoriesPerCall(benchmark::State& state) {
    Json items = Json::array();
    for (int i = 0; i < 50; ++i) {
        items.push_back({{"nodeId", i},
                         {"icon", "i"},
                         {"text", "项目"},
                         {"key", "k"},
                         {"label", "l"},
                         {"value", i * 2}});
    }
    QList<models::UserSummary> summaries(5000);
    for (int i = 0; i < summaries.size(); ++i) {
        summaries[i].jsonId = i % 100;
        summaries[i].summary = framework::json::dump(items);
    }
    for (auto _ : state) {
        qint64 count = 0;
        for (const models::UserSummary& s : summaries) count += s.categories().size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["s_per_summary"] =
        benchmark::Counter(double(summaries.size()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// One overview pass: the categories of 5,000 summaries of 50 items, decoded on each call.
BENCHMARK(BM_SummaryCategoriesPerCall)->Unit(benchmark::kMillisecond);

void BM_MergedPeriodList(benchmark::State& state) {
    models::UserTaskMergeData data;
    for (int i = 0; i < 2000; ++i) {
        models::UserQuiz q;
        q.id = i;
        q.createTime = 1'700'000'000'000 + qint64(i) * 600'000;
        data.userQuizList.append(q);
    }
    for (int i = 0; i < 5000; ++i) {
        models::UserSummary s;
        s.id = i;
        s.createTime = 1'700'000'000'000 + qint64(i) * 300'000;
        s.text = QStringLiteral("总结 %1").arg(i % 40);
        data.userSummaryList.append(s);
    }
    for (auto _ : state) {
        data.clean();
        benchmark::DoNotOptimize(data.list().size());
    }
}
// A period of 2,000 results and 5,000 summaries, rebuilt after each clean.
BENCHMARK(BM_MergedPeriodList)->Unit(benchmark::kMillisecond);

void BM_MergeStatFigures(benchmark::State& state) {
    models::DeviceMergeDetailData data;
    QList<models::DwdDeviceStaticHeartData> hearts;
    QList<models::DwdDeviceSpo2Data> oxygen;
    const qint64 start = 1'700'000'000'000;
    for (int i = 0; i < 43200; ++i) {
        hearts.append({1, start + qint64(i) * 60'000, 60 + i % 40});
        oxygen.append({1, start + qint64(i) * 60'000, 90 + i % 10});
    }
    QStringList night;
    for (int i = 0; i < 480; ++i) night << QString::number(1 + i % 5);
    QList<models::DwdDeviceSleepData> sleep(30);
    for (int d = 0; d < 30; ++d) {
        sleep[d].recordTime = start + qint64(d) * 86'400'000;
        sleep[d].arraySleepQuality = night.join(u',');
    }
    data.heartRateList = hearts;
    data.spo2List = oxygen;
    data.sleepList = sleep;
    for (auto _ : state) {
        benchmark::DoNotOptimize(models::UserMergeStat::generateStatList(data).statList.size());
    }
}
// A month of per-minute heart rate and oxygen and thirty nights of 480 sleep codes.
BENCHMARK(BM_MergeStatFigures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
