// The account import: decoding, splitting and checking a 10,000-row file (UTF-8 and GBK); then
// 1,000 rows imported through the dialog against the in-process stand-in, and a 500-account
// batch permission save, each measured as the UI thread's time per finished row. Every event the
// UI thread handles is timed; a list that were rebuilt on every result would show as a cost of
// the finishing event growing with the row number. The stand-in runs on a thread of its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "devserver/dev_database.h"
#include "devserver/dev_server.h"
#include "devserver/dev_settings.h"
#include "framework/config/config.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http_client.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/heap_tuning.h"
#include "models/user/import_user.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/batch_permission_dialog.h"
#include "widgets/permission/import_results_model.h"
#include "widgets/permission/user_import_csv.h"
#include "widgets/permission/user_import_dialog.h"

namespace {

// Times every top-level event delivery of the UI thread (notify also runs for the other threads'
// events, which are passed through); after each one, `probe` may close the rows it finished.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (_depth > 0 || QThread::currentThread() != thread()) {
            return QApplication::notify(receiver, event);
        }
        ++_depth;
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        lastNs = timer.nsecsElapsed();
        spentNs += lastNs;
        --_depth;
        if (probe) probe();
        return handled;
    }

    qint64 spentNs = 0;
    qint64 lastNs = 0;  // the last top-level event's
    std::function<void()> probe;

private:
    int _depth = 0;
};

TimedApplication* timedApp() {
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

double meanOf(const std::vector<double>& ms, std::size_t from, std::size_t to) {
    to = std::min(to, ms.size());
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += ms[i];
    return sum / double(to - from);
}

// Per finished row: the event that finished it (the answer decoded, the row appended or the
// progress drawn, the next request sent), and all UI time since the previous row, shared evenly
// when one event finished several. The second also holds the thread's waiting-time chores
// (timers, socket wake-ups), which grow with the server's answer time.
struct RowCosts {
    std::vector<double> eventMs;
    std::vector<double> allMs;
    qint64 mark = 0;

    void finishedUpTo(qsizetype rows) {
        const qsizetype before = qsizetype(allMs.size());
        if (rows <= before) return;
        const qint64 spent = timedApp()->spentNs;
        const double all = double(spent - mark) / 1e6 / double(rows - before);
        const double event = double(timedApp()->lastNs) / 1e6 / double(rows - before);
        for (qsizetype i = before; i < rows; ++i) {
            allMs.push_back(all);
            eventMs.push_back(event);
        }
        mark = spent;
    }
    double total() const {
        double sum = 0;
        for (double ms : eventMs) sum += ms;
        return sum;
    }
    void report(benchmark::State& state) const {
        const std::size_t n = eventMs.size();
        state.counters["rows"] = double(n);
        state.counters["row_1_20_ms"] = meanOf(eventMs, 0, 20);
        state.counters["row_last_20_ms"] = meanOf(eventMs, n >= 20 ? n - 20 : 0, n);
        state.counters["row_max_ms"] = n ? *std::max_element(eventMs.begin(), eventMs.end()) : 0;
        state.counters["all_1_20_ms"] = meanOf(allMs, 0, 20);
        state.counters["all_last_20_ms"] = meanOf(allMs, n >= 20 ? n - 20 : 0, n);
    }
};

// Runs the event loop until `done` or two minutes have passed.
bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(std::chrono::minutes(2));
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

class PathPicker : public framework::FilePicker {
public:
    explicit PathPicker(QString path) : _path(std::move(path)) {}
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        std::optional<QString> path = _path;
        co_return path;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override {
        co_return QStringList();
    }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        co_return std::nullopt;
    }

private:
    QString _path;
};

struct Setup {
    QThread serverThread;
    QObject* serverContext = nullptr;
    std::unique_ptr<devserver::DevServer> server;
    std::shared_ptr<framework::DioClient> dio;
    QString merchant;
};

Setup& setup() {
    static Setup s;
    return s;
}

// A file of the template's columns, `rows` rows from `firstPhone` on.
QString importText(int rows, qint64 firstPhone = 13'700'000'000) {
    QString text = QStringLiteral("手机号,密码,昵称,年龄,性别,科室部门,用户类型,工号\n");
    text.reserve(rows * 64);
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("%1,samplepw907,用户%2,%3,%4,门急诊科,100,EMP%2\n")
                    .arg(firstPhone + i)
                    .arg(i)
                    .arg(20 + i % 50)
                    .arg(1 + i % 2);
    }
    return text;
}

// Decode, split and check every row, as the dialog does before its first request. The read rows
// live on in the import and are freed after its last row, outside the measured part.
void readAndCheck(benchmark::State& state, const QByteArray& bytes) {
    for (auto _ : state) {
        const auto text = widgets::UserImportCsv::decode(bytes);
        auto read = widgets::UserImportCsv::parse(*text);
        int valid = 0;
        for (const QVariantMap& row : read.rows) {
            valid += models::ImportUserParams::fromExcelRow(row).validate() ? 0 : 1;
        }
        benchmark::DoNotOptimize(valid);
        state.PauseTiming();
        read = {};
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_ImportUtf8(benchmark::State& state) {
    readAndCheck(state, importText(int(state.range(0))).toUtf8());
}

void BM_ImportGbk(benchmark::State& state) {
    QStringEncoder gbk("GBK");
    readAndCheck(state, gbk.encode(importText(int(state.range(0)))));
}

BENCHMARK(BM_ImportUtf8)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGbk)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 rows through the dialog, one account created per row; the time is the UI thread's.
void BM_ImportResultRows(benchmark::State& state) {
    constexpr int kRows = 1000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("accounts.csv"));
    int run = 0;
    RowCosts costs;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(importText(kRows, 15'500'000'000 + qint64(run++) * kRows).toUtf8());
        file.close();
        widgets::UserImportDialog dialog(std::make_shared<widgets::PermissionApi>(setup().dio),
                                         std::make_shared<PathPicker>(path), false, {});
        dialog.resize(600, 700);
        dialog.setVisible(true);
        QCoreApplication::processEvents();
        costs = RowCosts{};
        costs.mark = timedApp()->spentNs;
        timedApp()->probe = [&] { costs.finishedUpTo(dialog.results()->rowCount()); };
        dialog.chooseFile();
        const bool finished = runUntil(
            [&] { return dialog.results()->rowCount() == kRows && !dialog.isImporting(); });
        timedApp()->probe = nullptr;
        if (!finished) state.SkipWithError("the import did not finish");
        state.SetIterationTime(costs.total() / 1000);
    }
    costs.report(state);
}
BENCHMARK(BM_ImportResultRows)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One grant saved on 500 accounts; each finished account moves the progress bar.
void BM_BatchPermissionSave(benchmark::State& state) {
    constexpr int kAccounts = 500;
    Setup& s = setup();
    QList<qint64> userIds;
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            for (const devserver::DevAccount& a :
                 s.server->database().accountsOfTenant(s.server->database().demoTenantId())) {
                if (a.type == 100 && userIds.size() < kAccounts) userIds.append(a.id);
            }
        },
        Qt::BlockingQueuedConnection);
    if (userIds.size() < kAccounts) {
        state.SkipWithError("run BM_ImportResultRows first: too few accounts");
        for (auto _ : state) {
        }
        return;
    }
    RowCosts costs;
    for (auto _ : state) {
        QPointer<widgets::BatchPermissionDialog> dialog = new widgets::BatchPermissionDialog(
            std::make_shared<widgets::PermissionApi>(s.dio), s.merchant, userIds,
            QStringLiteral("morvanet_research_desktop"), {});
        dialog->resize(600, 700);
        dialog->setVisible(true);
        if (!runUntil([&] { return !dialog->isLoading(); })) {
            state.SkipWithError("the modules did not load");
            break;
        }
        costs = RowCosts{};
        costs.mark = timedApp()->spentNs;
        timedApp()->probe = [&] {
            if (dialog) costs.finishedUpTo(qRound(dialog->progress() * kAccounts));
        };
        dialog->save();
        const bool finished = runUntil([&] { return !dialog || !dialog->isSaving(); });
        timedApp()->probe = nullptr;
        if (!finished) state.SkipWithError("the save did not finish");
        state.SetIterationTime(costs.total() / 1000);
        runUntil([&] { return !dialog; });
    }
    costs.report(state);
}
BENCHMARK(BM_BatchPermissionSave)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    Setup& s = setup();
    s.serverContext = new QObject;
    s.serverContext->moveToThread(&s.serverThread);
    s.serverThread.start();
    QString token;
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server = std::make_unique<devserver::DevServer>();
            s.server->start();
            devserver::DevDatabase& db = s.server->database();
            token = db.issueToken(db.accountByPhone(s.server->settings().adminPhone)->id);
            s.merchant = s.server->settings().demoTenantCode;
        },
        Qt::BlockingQueuedConnection);
    framework::BaseOptions options;
    options.headers = {{"token", token.toUtf8()}};
    s.dio = std::make_shared<framework::DioClient>(
        std::make_shared<framework::HttpClient>(std::move(options)));
    framework::Config::baseUrl = s.server->apiBaseUrl();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s.dio.reset();
    QMetaObject::invokeMethod(
        s.serverContext,
        [&] {
            s.server.reset();
            delete s.serverContext;
        },
        Qt::BlockingQueuedConnection);
    s.serverThread.quit();
    s.serverThread.wait();
    return 0;
}
