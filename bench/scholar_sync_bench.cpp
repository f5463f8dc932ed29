// The research data sync's worker on one subject of 90 days (a heart value every 5 minutes,
// about 26k rows, and 50 questionnaire titles): the first sync into an empty workspace, a re-sync
// that adds nothing, and the next day's increment; and the sync state document's save and load
// at N subjects. "reply_transfer_ms" is the reply's transfer time at 100 Mbit/s, the worker's
// goal per subject on a first sync.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <optional>

#include "agent_benches/scholar/sync/scholar_subject_batches.h"
#include "agent_benches/scholar/sync/scholar_sync_state.h"
#include "framework/core/json/json.h"
#include "support/run_task.h"
#include "time_units.h"

namespace {

using agent_benches::ScholarSubjectBatchInput;
using framework::Json;

using bench_support::kDayMs;
constexpr qint64 kEnd = 1'790'000'000'000;

QByteArray subjectReply(qint64 fromMs, qint64 toMs) {
    Json quizzes = Json::array();
    for (int i = 0; i < 50; ++i) {
        quizzes.push_back({{"id", 1000 + i},
                           {"userId", 1},
                           {"title", "量表 " + std::to_string(i)},
                           {"createTime", toMs - i * kDayMs},
                           {"scores", "{\"1\":2,\"2\":3}"},
                           {"detail", "detail, with \"quotes\""}});
    }
    Json hearts = Json::array();
    for (qint64 t = fromMs; t < toMs; t += 5 * 60'000) {
        hearts.push_back({{"deviceId", 77}, {"recordTime", t}, {"onceHeartValue", 60 + t % 40}});
    }
    const Json data = {
        {"quizList", quizzes}, {"summaryList", Json::array()}, {"heartList", hearts}};
    return framework::json::dumpUtf8(Json{{"code", 200}, {"data", data}});
}

ScholarSubjectBatchInput inputFor(const QString& root, const QByteArray& reply, qint64 start,
                                  qint64 end, const QDateTime& at) {
    return {root, reply, 2, "组", 5, "受试者", start, end, at};
}

const QDateTime kToday = QDateTime::fromMSecsSinceEpoch(kEnd);

void transferCounters(benchmark::State& state, const QByteArray& reply) {
    state.counters["reply_bytes"] = double(reply.size());
    state.counters["reply_transfer_ms"] = double(reply.size()) * 8 / 100e6 * 1000;
}

void BM_FirstSync(benchmark::State& state) {
    const QByteArray reply = subjectReply(kEnd - 90 * kDayMs, kEnd);
    std::optional<QTemporaryDir> dir;
    for (auto _ : state) {
        // Removing the last workspace is no part of the sync.
        state.PauseTiming();
        dir.emplace();
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            agent_benches::writeSubjectBatches(inputFor(dir->path(), reply, 0, kEnd, kToday)));
    }
    transferCounters(state, reply);
}
BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond);

void BM_ResyncAddingNothing(benchmark::State& state) {
    const QByteArray reply = subjectReply(kEnd - 90 * kDayMs, kEnd);
    QTemporaryDir dir;
    agent_benches::writeSubjectBatches(inputFor(dir.path(), reply, 0, kEnd, kToday));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            agent_benches::writeSubjectBatches(inputFor(dir.path(), reply, 0, kEnd, kToday)));
    }
    transferCounters(state, reply);
}
BENCHMARK(BM_ResyncAddingNothing)->Unit(benchmark::kMillisecond);

void BM_DailyIncrement(benchmark::State& state) {
    const QByteArray first = subjectReply(kEnd - 90 * kDayMs, kEnd);
    const QByteArray nextDay = subjectReply(kEnd - kDayMs, kEnd + kDayMs);
    std::optional<QTemporaryDir> dir;
    for (auto _ : state) {
        state.PauseTiming();
        dir.emplace();
        agent_benches::writeSubjectBatches(inputFor(dir->path(), first, 0, kEnd, kToday));
        state.ResumeTiming();
        benchmark::DoNotOptimize(agent_benches::writeSubjectBatches(
            inputFor(dir->path(), nextDay, kEnd - kDayMs, kEnd + kDayMs, kToday.addDays(1))));
    }
    transferCounters(state, nextDay);
}
BENCHMARK(BM_DailyIncrement)->Unit(benchmark::kMillisecond);

// One save and one load of the whole document, as the service does per subject.
void BM_SyncStateSaveAndLoad(benchmark::State& state) {
    agent_benches::ScholarSyncStateDocument document{42, kEnd, {}};
    for (qint64 id = 1; id <= state.range(0); ++id) {
        agent_benches::ScholarSubjectSyncRecord record{"S" + QString::number(id), 2, kEnd, {}};
        for (const char* type : {"quiz", "summary", "heart", "sleep", "spo2", "hrv", "step",
                                 "temperature", "bloodPressure"}) {
            record.perType.append({type, {kEnd, 100}});
        }
        document = document.withSubject(id, std::move(record));
    }
    QTemporaryDir dir;
    const agent_benches::ScholarSyncStateStore store;
    for (auto _ : state) {
        testing_support::runTask(store.save(dir.path(), document));
        benchmark::DoNotOptimize(testing_support::runTask(store.load(dir.path())));
    }
    state.counters["document_bytes"] =
        double(agent_benches::ScholarSyncStateStore::encode(document).size());
}
BENCHMARK(BM_SyncStateSaveAndLoad)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
