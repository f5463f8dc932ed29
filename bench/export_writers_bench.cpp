// The export's file writers through ExportService at cohort size, each format beside the two
// anchors of the same cells: libxlsxwriter alone in constant-memory mode and a plain CSV writer.
// Tables: a time series of 20,000 rows × 400 columns, a snapshot of 2,000 × 3,000 and 100
// subject sheets of 500 × 100; a quarter of the cells are texts. Counters: the longest stall of
// the UI thread during the export (a 1 ms timer's widest gap), the growth of the peak RSS (run
// one format alone to see its own) and the CPU time of all threads.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "client/data/export/export_service.h"
#include "framework/platform/file_picker.h"
#include "process_memory.h"
#include "support/run_task.h"

namespace {

using models::ExportFormat;

constexpr qint64 kWritersT0 = 1'700'000'000'000;

class FixedPicker : public framework::FilePicker {
public:
    QString path;
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        return give();
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        return give();
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        return give();
    }

private:
    QCoro::Task<std::optional<QString>> give() {
        std::optional<QString> copy = path;
        co_return copy;
    }
};

QList<models::ExportColumn> columns(int count) {
    QList<models::ExportColumn> out;
    for (int c = 0; c < count; ++c) {
        out.append({QStringLiteral("k%1").arg(c), QStringLiteral("列%1").arg(c),
                    c % 4 == 0 ? QStringLiteral("questionnaire") : QStringLiteral("health")});
    }
    return out;
}

// A quarter texts, the rest reals.
models::ExportValues values(const QList<models::ExportColumn>& cols, int row) {
    models::ExportValues out;
    for (int c = 0; c < cols.size(); ++c) {
        out.insert(cols[c].key, c % 4 == 0 ? framework::Json("答案" + std::to_string(row % 97))
                                           : framework::Json(row * 0.5 + c));
    }
    return out;
}

models::SubjectTimeSeriesTable timeSeries(qint64 id, int rows, int cols) {
    models::SubjectTimeSeriesTable t;
    t.subjectId = id;
    t.subjectNickname = QStringLiteral("被试%1").arg(id);
    t.generatedAt = QDateTime::fromMSecsSinceEpoch(kWritersT0);
    t.columns = columns(cols);
    t.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        t.rows.append(
            {QDateTime::fromMSecsSinceEpoch(kWritersT0 + r * 60'000LL), values(t.columns, r)});
    }
    return t;
}

const client::WideTable& table(int kind) {
    static std::optional<client::WideTable> held;
    static int heldKind = -1;
    if (heldKind != kind) {
        held.reset();  // one large table alive at a time
        if (kind == 0) {
            held.emplace(timeSeries(1, 20'000, 400));
        } else if (kind == 1) {
            models::CohortWideSnapshotTable s;
            s.generatedAt = QDateTime::fromMSecsSinceEpoch(kWritersT0);
            s.columns = columns(3'000);
            for (int r = 0; r < 2'000; ++r) {
                s.subjectIds.append(r + 1);
                s.rows.append({r + 1, QStringLiteral("被试%1").arg(r), values(s.columns, r)});
            }
            held.emplace(std::move(s));
        } else {
            models::CohortMultiSheetData m;
            m.generatedAt = QDateTime::fromMSecsSinceEpoch(kWritersT0);
            for (int s = 0; s < 100; ++s) {
                m.subjectIds.append(s + 1);
                m.subjectTables.append(timeSeries(s + 1, 500, 100));
            }
            held.emplace(std::move(m));
        }
        heldKind = kind;
    }
    return *held;
}

// CPU seconds of every thread of the process: the export runs on a worker thread, and the
// machine's load moves wall-clock figures more than this.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_Export(benchmark::State& state) {
    const int kind = int(state.range(0));
    const auto format = ExportFormat(state.range(1));
    const client::WideTable& input = table(kind);
    QTemporaryDir dir;
    auto picker = std::make_shared<FixedPicker>();
    picker->path = dir.filePath(QStringLiteral("out"));
    client::ExportService service(picker);
    models::ExportConfig config = models::ExportConfig::defaults();
    config.format = format;
    const long rssBefore = bench_support::peakResidentKiB();
    const double cpuBefore = processCpuSeconds();
    qint64 longestStall = 0;
    qint64 fileSize = 0;
    for (auto _ : state) {
        QElapsedTimer gap;
        gap.start();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longestStall = std::max(longestStall, gap.restart()); });
        ticker.start();
        const models::ExportResult result = testing_support::runTask(
            service.exportTable(input, config, [](double) {}), std::chrono::minutes(10));
        ticker.stop();
        if (!result.success) state.SkipWithError(result.errorMessage->toStdString().c_str());
        fileSize = result.fileSize;
    }
    state.counters["process_cpu_s"] = processCpuSeconds() - cpuBefore;
    state.counters["ui_stall_ms"] = double(longestStall);
    state.counters["peak_rss_growth_MB"] =
        double(bench_support::peakResidentKiB() - rssBefore) / 1024.0;
    state.counters["file_MB"] = double(fileSize) / 1e6;
}
BENCHMARK(BM_Export)
    ->ArgNames({"table", "format"})
    ->Args({0, int(ExportFormat::excel)})
    ->Args({0, int(ExportFormat::csv)})
    ->Args({0, int(ExportFormat::json)})
    ->Args({1, int(ExportFormat::excel)})
    ->Args({1, int(ExportFormat::csv)})
    ->Args({1, int(ExportFormat::json)})
    ->Args({2, int(ExportFormat::excel)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The same cells through libxlsxwriter's C interface alone.
template <class Row>
void writeLibrarySheet(lxw_workbook* book, const char* name,
                       const QList<models::ExportColumn>& cols, const QList<Row>& rows) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, name);
    for (int c = 0; c < cols.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), cols[c].displayName.toUtf8().constData(),
                               nullptr);
    }
    for (int r = 0; r < rows.size(); ++r) {
        int c = 0;
        for (auto it = rows[r].values.begin(); it != rows[r].values.end(); ++it, ++c) {
            if (it->is_string()) {
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                       it->template get_ref<const std::string&>().c_str(), nullptr);
            } else {
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                       it->template get<double>(), nullptr);
            }
        }
    }
}

void BM_LibraryAlone(benchmark::State& state) {
    const client::WideTable& input = table(int(state.range(0)));
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("alone.xlsx")));
    const QByteArray tmp = QFile::encodeName(dir.path());
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmp.constData());
        lxw_workbook* book = workbook_new_opt(path.constData(), &options);
        std::visit(
            [&](const auto& t) {
                using T = std::decay_t<decltype(t)>;
                if constexpr (std::is_same_v<T, models::CohortMultiSheetData>) {
                    for (const auto& sheet : t.subjectTables) {
                        writeLibrarySheet(book, nullptr, sheet.columns, sheet.rows);
                    }
                } else {
                    writeLibrarySheet(book, nullptr, t.columns, t.rows);
                }
            },
            input);
        workbook_close(book);
    }
    state.counters["process_cpu_s"] = processCpuSeconds() - cpuBefore;
}
BENCHMARK(BM_LibraryAlone)
    ->ArgName("table")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A plain CSV writer of the same cells: no quoting rule beyond commas, numbers by %.17g.
void BM_PlainCsv(benchmark::State& state) {
    const client::WideTable& input = table(int(state.range(0)));
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("plain.csv")));
    for (auto _ : state) {
        std::string out;
        char number[32];
        const auto write = [&](const auto& t) {
            for (const auto& row : t.rows) {
                bool first = true;
                for (auto it = row.values.begin(); it != row.values.end(); ++it) {
                    if (!first) out += ',';
                    first = false;
                    if (it->is_string()) {
                        out += it->template get_ref<const std::string&>();
                    } else {
                        out.append(number, size_t(std::snprintf(number, sizeof number, "%.17g",
                                                                it->template get<double>())));
                    }
                }
                out += '\n';
            }
        };
        std::visit(
            [&](const auto& t) {
                using T = std::decay_t<decltype(t)>;
                if constexpr (!std::is_same_v<T, models::CohortMultiSheetData>) write(t);
            },
            input);
        FILE* file = std::fopen(path.constData(), "wb");
        std::fwrite(out.data(), 1, out.size(), file);
        std::fclose(file);
    }
}
BENCHMARK(BM_PlainCsv)
    ->ArgName("table")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
