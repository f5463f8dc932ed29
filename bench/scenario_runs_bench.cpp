#include <benchmark/benchmark.h>
#include <time.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <chrono>
#include <exception>

#include "drive_task.h"
#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"

namespace {

using framework::Json;
using velmora::ScenarioRun;
using velmora::ScenarioRunRepositoryV2;

// A bench's state of about `bytes` of JSON: drafts of Chinese and English text with a few
// numbers and flags each, as a card workflow keeps them.
Json benchState(int bytes) {
    static const std::string words =
        "患者近两周入睡困难，早醒，情绪低落。 The patient reports poor sleep and low mood; "
        "PHQ-9 score 14, GAD-7 score 9. 建议继续随访并记录睡眠日志。 ";
    Json drafts = Json::array();
    int size = 0;
    for (int i = 0; size < bytes; ++i) {
        std::string text;
        while (text.size() < 400) text += words;
        Json draft = Json::object({{"id", "draft-" + std::to_string(i)},
                                   {"text", text},
                                   {"score", 0.5 + i},
                                   {"page", i},
                                   {"reviewed", i % 2 == 0}});
        size += int(draft.dump().size());
        drafts.push_back(std::move(draft));
    }
    return Json::object({{"schema", "card-workflow/v1"}, {"drafts", std::move(drafts)}});
}

QCoro::Task<QString> benchAccount() { co_return QStringLiteral("bench"); }

using bench_support::drive;
using bench_support::driveVoid;

struct RunsFixture {
    QTemporaryDir dir;
    ScenarioRunRepositoryV2 repository{velmora::ScopedRunRootResolver(
        [] { return benchAccount(); }, [this] { return dir.path(); })};

    ScenarioRun createRun(int stateBytes) {
        ScenarioRunRepositoryV2::NewRun values;
        values.benchId = QStringLiteral("creative");
        values.scenarioId = QStringLiteral("followup-dashboard");
        values.scenarioVersion = QStringLiteral("1.0.0");
        values.state = benchState(stateBytes);
        return drive(repository.createRun(std::move(values)));
    }
};

double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// listRuns over 1,000 runs of one bench and scenario, 10 KB of state each. Goal: ≤ 100 ms.
// The process's CPU time per listing is reported too: on a loaded machine the wall time also
// counts the worker's wait for a core.
void BM_ListRuns(benchmark::State& state) {
    RunsFixture fixture;
    for (int i = 0; i < 1000; ++i) fixture.createRun(10 * 1024);
    double cpu = 0;
    int n = 0;
    for (auto _ : state) {
        const double before = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const QList<ScenarioRun> runs = drive(fixture.repository.listRuns(
            QStringLiteral("creative"), QStringLiteral("followup-dashboard")));
        cpu += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - before;
        ++n;
        if (runs.size() != 20) state.SkipWithError("listRuns did not give 20 runs");
    }
    state.counters["process_cpu_ms"] = cpu / n;
}
BENCHMARK(BM_ListRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

// saveRun of a run with 1 MB of state: the whole save (wall time), and the UI thread's own
// time in it (its CPU time: the thread sleeps while the workers write). Goals: ≤ 50 ms whole,
// ≤ 8 ms on the UI thread.
void BM_SaveRunOneMegabyte(benchmark::State& state) {
    RunsFixture fixture;
    ScenarioRun run = fixture.createRun(1024 * 1024);
    double uiMs = 0;
    int n = 0;
    for (auto _ : state) {
        run.state["drafts"][0]["page"] = n;
        const double before = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        driveVoid(fixture.repository.saveRun(run));
        uiMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - before;
        ++n;
    }
    state.counters["ui_thread_ms"] = uiMs / n;
}
BENCHMARK(BM_SaveRunOneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
