// The export's wide tables at cohort size: a snapshot of 1,000 subjects and a multi-sheet
// export of 50 subjects with 200 records each, over 20 questionnaires of 100 questions, 10
// forms of 30 items and 7 device types (about 2,600 columns), built as the worker builds them
// and encoded as the xlsx writer encodes them.

#include <benchmark/benchmark.h>

#include "client/data/export/export_xlsx_writer.h"
#include "client/data/stores/export_store_tables.h"
#include "framework/core/json/json.h"

namespace {

using framework::Json;

constexpr qint64 kT0 = 1'767'225'600'000;  // 2026-01-01
constexpr int kQuizzes = 20;
constexpr int kQuestions = 100;
constexpr int kForms = 10;
constexpr int kWideItems = 30;
constexpr int kDeviceTypes = 7;
constexpr int kDeviceHeaders = 6;

QString scoresText() {
    Json scores = Json::object();
    for (int q = 1; q <= kQuestions; ++q) scores[std::to_string(q)] = {{"score", q % 5}};
    return framework::json::dump(scores);
}

QString summaryText() {
    Json items = Json::array();
    for (int i = 1; i <= kWideItems; ++i) items.push_back({{"nodeId", i}, {"value", i * 3}});
    return framework::json::dump(items);
}

client::WideTableInput metadataInput() {
    client::WideTableInput in;
    in.endTime = kT0 + 400LL * 24 * 3600 * 1000;
    for (int j = 1; j <= kQuizzes; ++j) {
        models::QuizMetadata m;
        m.jsonId = j;
        m.text = QStringLiteral("问卷%1").arg(j);
        for (int q = 1; q <= kQuestions; ++q)
            m.quizList.append({q, QStringLiteral("题目%1").arg(q)});
        m.dimList = {{QStringLiteral("1"), QStringLiteral("总分")}};
        in.quizMetadata.append(m);
    }
    for (int f = 1; f <= kForms; ++f) {
        models::FormMetadata m;
        m.jsonId = 100 + f;
        m.text = QStringLiteral("表单%1").arg(f);
        for (int i = 1; i <= kWideItems; ++i) {
            models::CategoryItemData item;
            item.nodeId = i;
            item.text = QStringLiteral("项目%1").arg(i);
            m.categories.append(item);
        }
        in.formMetadata.append(m);
    }
    for (int t = 1; t <= kDeviceTypes; ++t) {
        models::DataTypeMetadataVO m{t, QStringLiteral("设备%1").arg(t), {}};
        for (int h = 0; h < kDeviceHeaders; ++h) {
            m.headers.append({QStringLiteral("列%1").arg(h), QStringLiteral("p%1").arg(h)});
        }
        in.deviceMetadata.append(m);
    }
    return in;
}

models::TableRow deviceRow(qint64 time) {
    models::TableRow row;
    row.grids.append({QStringLiteral("recordTime"), Json(time)});
    for (int h = 1; h < kDeviceHeaders; ++h)
        row.grids.append({QStringLiteral("p%1").arg(h), Json(60 + h)});
    return row;
}

// Each subject: one result of every questionnaire, one summary of every form, device rows.
client::WideTableInput cohort(models::ExportScheme scheme, int subjects, int recordsPerSubject) {
    client::WideTableInput in = metadataInput();
    in.scheme = scheme;
    const QString scores = scoresText();
    const QString summary = summaryText();
    const QString results = QStringLiteral(R"([{"dimId":"1","original":42,"result":"中"}])");
    for (int s = 1; s <= subjects; ++s) {
        models::MultiSourceData source;
        source.twinId = s;
        source.userId = 1000 + s;
        source.nickname = QStringLiteral("被试%1").arg(s);
        for (int j = 0; j < recordsPerSubject; ++j) {
            const qint64 time = kT0 + qint64(j) * 3'600'000;
            if (j % 3 == 2) {
                models::UserSummary f;
                f.twinId = s;
                f.jsonId = 101 + qint64(source.summaryList.size()) % kForms;
                f.createTime = time;
                f.summary = summary;
                source.summaryList.append(f);
                continue;
            }
            models::UserQuiz q;
            q.userId = source.userId;
            q.twinId = s;
            q.jsonId = 1 + qint64(source.quizList.size()) % kQuizzes;
            q.createTime = time;
            q.scores = scores;
            q.results = results;
            source.quizList.append(q);
        }
        in.sources.append(source);
        client::DeviceHealthExportData device{source.userId, {}};
        for (int t = 1; t <= kDeviceTypes; ++t) {
            models::DeviceHealthExportVO table{t, QStringLiteral("设备"), {}};
            const int rows = scheme == models::ExportScheme::multiSheet ? 10 : 1;
            for (int r = 0; r < rows; ++r) table.rows.append(deviceRow(kT0 + r * 60'000));
            device.dataRows.append(table);
        }
        in.deviceData.append(device);
    }
    return in;
}

void BM_SnapshotBuild(benchmark::State& state) {
    const client::WideTableInput in = cohort(models::ExportScheme::wideSnapshot, 1000, 30);
    for (auto _ : state) benchmark::DoNotOptimize(client::buildWideTable(in));
    const auto table = std::get<models::CohortWideSnapshotTable>(client::buildWideTable(in));
    state.counters["columns"] = double(table.columns.size());
    state.counters["rows"] = double(table.rows.size());
}
BENCHMARK(BM_SnapshotBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SnapshotXlsx(benchmark::State& state) {
    const client::WideTable table =
        client::buildWideTable(cohort(models::ExportScheme::wideSnapshot, 1000, 30));
    const auto& snapshot = std::get<models::CohortWideSnapshotTable>(table);
    for (auto _ : state) {
        client::ExportXlsxWriter writer;
        benchmark::DoNotOptimize(writer.writeSnapshot(snapshot));
    }
}
BENCHMARK(BM_SnapshotXlsx)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MultiSheetBuild(benchmark::State& state) {
    const client::WideTableInput in = cohort(models::ExportScheme::multiSheet, 50, 200);
    for (auto _ : state) benchmark::DoNotOptimize(client::buildWideTable(in));
    state.counters["rows"] =
        double(std::get<models::CohortMultiSheetData>(client::buildWideTable(in)).totalRecords());
}
BENCHMARK(BM_MultiSheetBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MultiSheetXlsx(benchmark::State& state) {
    const client::WideTable table =
        client::buildWideTable(cohort(models::ExportScheme::multiSheet, 50, 200));
    const auto& sheets = std::get<models::CohortMultiSheetData>(table);
    for (auto _ : state) {
        client::ExportXlsxWriter writer;
        benchmark::DoNotOptimize(writer.writeMultiSheet(sheets, {}));
    }
}
BENCHMARK(BM_MultiSheetXlsx)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
