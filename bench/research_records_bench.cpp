// Research export tables and the decoding of embedded texts on generated data.

#include <benchmark/benchmark.h>

#include <map>

#include "models/download/subject_download.h"
#include "models/export/table_records.h"
#include "models/export/wide_tables.h"
#include "models/research/merged_results.h"
#include "models/user/user_summary.h"
#include "process_memory.h"
#include "time_units.h"

namespace {

using framework::Json;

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
    state.counters["peak_KiB"] = double(bench_support::peakResidentKiB());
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

// A period of 10,000 summaries (and 2,000 results beside them).
models::UserTaskMergeData mergedPeriod() {
    models::UserTaskMergeData data;
    for (int i = 0; i < 2000; ++i) {
        models::UserQuiz q;
        q.id = i;
        q.createTime = 1'700'000'000'000 + qint64(i) * 600'000;
        data.userQuizList.append(q);
    }
    for (int i = 0; i < 10000; ++i) {
        models::UserSummary s;
        s.id = i;
        s.createTime = 1'700'000'000'000 + qint64(i) * 300'000;
        s.text = QStringLiteral("总结 %1").arg(i % 40);
        data.userSummaryList.append(s);
    }
    return data;
}

void BM_MergedPeriodList(benchmark::State& state) {
    models::UserTaskMergeData data = mergedPeriod();
    for (auto _ : state) {
        data.clean();
        benchmark::DoNotOptimize(data.list().size());
    }
}
// The first call: the list is rebuilt after each clean.
BENCHMARK(BM_MergedPeriodList)->Unit(benchmark::kMillisecond);

void BM_MergedPeriodListRepeated(benchmark::State& state) {
    models::UserTaskMergeData data = mergedPeriod();
    benchmark::DoNotOptimize(data.list().size());
    for (auto _ : state) benchmark::DoNotOptimize(data.list().size());
}
// Later calls read the kept list.
BENCHMARK(BM_MergedPeriodListRepeated);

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

constexpr qint64 kBenchStart = 1'700'000'000'000;
using bench_support::kDayMs;
using bench_support::kMinuteMs;

// The download of one subject over `days`: heart rate, SpO2 and temperature each minute, HRV
// every 15 minutes, steps every 10, a night of 480 sleep codes and four blood pressures a day.
Json wearableDownload(int days) {
    Json heart = Json::array();
    Json oxygen = Json::array();
    Json temperature = Json::array();
    Json hrv = Json::array();
    Json steps = Json::array();
    Json sleep = Json::array();
    Json pressure = Json::array();
    std::string night;
    for (int i = 0; i < 480; ++i) night += (i ? "," : "") + std::to_string(1 + (i / 40) % 3);
    for (qint64 m = 0; m < qint64(days) * 24 * 60; ++m) {
        const qint64 t = kBenchStart + m * kMinuteMs;
        heart.push_back(Json{{"deviceId", 77}, {"recordTime", t}, {"onceHeartValue", 60 + m % 40}});
        oxygen.push_back(Json{{"deviceId", 77}, {"recordTime", t}, {"bloodOxygen", 94 + m % 6}});
        temperature.push_back(
            Json{{"deviceId", 77}, {"recordTime", t}, {"temperature", 36.0 + (m % 10) * 0.1}});
        if (m % 15 == 0) {
            hrv.push_back(Json{{"deviceId", 77},
                               {"recordTime", t},
                               {"hrv", 30 + m % 40},
                               {"vascularAging", 30},
                               {"stress", 20 + m % 30},
                               {"highBloodPressure", 118},
                               {"lowBloodPressure", 76},
                               {"heartRate", 70}});
        }
        if (m % 10 == 0) {
            steps.push_back(Json{{"deviceId", 77},
                                 {"recordTime", t},
                                 {"totalStep", m % 200},
                                 {"calories", 3.5},
                                 {"distance", 80.0},
                                 {"arraySteps", ""}});
        }
        if (m % (24 * 60) == 0) {
            sleep.push_back(Json{{"deviceId", 77},
                                 {"recordTime", t},
                                 {"arraySleepQuality", night},
                                 {"sleepUnitLength", 1}});
        }
        if (m % (6 * 60) == 0) {
            pressure.push_back(Json{{"deviceId", 77},
                                    {"recordTime", t},
                                    {"systolicBP", 120},
                                    {"diastolicBP", 78},
                                    {"bpm", 70},
                                    {"flag", 0}});
        }
    }
    return Json{{"quizList", Json::array()},
                {"summaryList", Json::array()},
                {"heartList", heart},
                {"bloodOxygenList", oxygen},
                {"hrvList", hrv},
                {"sleepList", sleep},
                {"stepList", steps},
                {"temperatureList", temperature},
                {"bloodPressureList", pressure}};
}

const QByteArray& monthDownloadText() {
    static const QByteArray text = framework::json::dumpUtf8(wearableDownload(31));
    return text;
}

void BM_DownloadParse(benchmark::State& state) {
    const QByteArray& text = monthDownloadText();
    for (auto _ : state) benchmark::DoNotOptimize(framework::json::parse(text).size());
    state.counters["MB"] = double(text.size()) / 1e6;
}
// The reply's parse, beside the decode below: the decode should take at most half of it.
BENCHMARK(BM_DownloadParse)->Unit(benchmark::kMillisecond);

void BM_DownloadDecode(benchmark::State& state) {
    const Json parsed = framework::json::parse(monthDownloadText());
    for (auto _ : state) {
        benchmark::DoNotOptimize(models::SubjectDownloadVO::fromJson(parsed).heartList->size());
    }
}
BENCHMARK(BM_DownloadDecode)->Unit(benchmark::kMillisecond);

// Built once per range: the benchmark runner calls a benchmark several times while it sizes the
// loop, and building 120 days of minutes would otherwise outweigh what is measured.
const models::DeviceMergeDetailData& mergedDays(int days) {
    static std::map<int, models::DeviceMergeDetailData> built;
    const auto found = built.find(days);
    if (found != built.end()) return found->second;
    const models::SubjectDownloadVO download =
        models::SubjectDownloadVO::fromJson(wearableDownload(days));
    models::DeviceMergeDetailData data;
    data.heartRateList = download.heartList;
    data.spo2List = download.bloodOxygenList;
    data.temperatureList = download.temperatureList;
    data.hrvList = download.hrvList;
    data.stepDetailList = download.stepList;
    data.sleepList = download.sleepList;
    data.bpList = download.bloodPressureList;
    return built.emplace(days, std::move(data)).first->second;
}

void BM_GenerateTableData(benchmark::State& state) {
    const int days = int(state.range(0));
    const models::DeviceMergeDetailData& data = mergedDays(days);
    const qint64 end = kBenchStart + days * kDayMs;
    qsizetype rows = 0;
    for (auto _ : state) {
        QList<models::UserMergeTableRow> table = data.generateTableData(kBenchStart, end);
        rows = table.size();
        // The table lives while it is shown; freeing it is not part of opening the period.
        state.PauseTiming();
        table = {};
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["row_bytes"] = double(sizeof(models::UserMergeTableRow));
}
// Every metric of 31 days and of 120 days (the task-data selector's limit).
BENCHMARK(BM_GenerateTableData)->Arg(31)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
