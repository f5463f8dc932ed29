// The subject overview's two workbooks, built and encoded as the overview's worker does: the
// health workbook of 31 days of minute records (44,640 rows × 32 columns) and the task workbook
// of 2,000 tasks with 20,000 results, whose results are matched to their tasks by hash.
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "client/features/subject/exports/health_data_workbook.h"
#include "client/features/subject/exports/task_data_workbook.h"
#include "process_memory.h"
#include "time_units.h"

namespace {

using bench_support::kMinuteMs;

models::DeviceMergeDetailData monthOfMinutes() {
    models::DeviceMergeDetailData d;
    const qint64 start = QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toMSecsSinceEpoch();
    QList<models::DwdDeviceStaticHeartData> heart;
    QList<models::DwdDeviceSpo2Data> spo2;
    QList<models::DwdDeviceHrvData> hrv;
    QList<models::DwdDeviceDetailStepData> steps;
    QList<models::DwdDeviceTemperatureData> temperature;
    for (qint64 m = 0; m < 31 * 1440; ++m) {
        const qint64 t = start + m * kMinuteMs + 15000;
        heart.append({.recordTime = t, .onceHeartValue = 60 + m % 40});
        spo2.append({.recordTime = t, .bloodOxygen = 94 + m % 5});
        hrv.append({.recordTime = t, .hrv = 40 + m % 30, .stress = 20 + m % 60});
        models::DwdDeviceDetailStepData s;
        s.recordTime = t;
        s.totalStep = m % 120;
        s.calories = 0.5 * double(m % 7);
        s.distance = 0.01 * double(m % 9);
        s.arraySteps = QStringLiteral("1,2,3");
        steps.append(s);
        models::DwdDeviceTemperatureData c;
        c.recordTime = t;
        c.temperature = 36.1 + 0.1 * double(m % 5);
        temperature.append(c);
    }
    d.heartRateList = heart;
    d.spo2List = spo2;
    d.hrvList = hrv;
    d.stepDetailList = steps;
    d.temperatureList = temperature;
    QList<models::DwdDeviceSleepData> nights;
    for (int day = 0; day < 31; ++day) {
        models::DwdDeviceSleepData n;
        n.recordTime = start + qint64(day) * 86400000 - 3600000;
        QStringList codes;
        for (int k = 0; k < 480; ++k) codes << QString::number(1 + k % 5);
        n.arraySleepQuality = codes.join(u',');
        n.sleepScore = 80;
        nights.append(n);
    }
    d.sleepList = nights;
    return d;
}

void BM_HealthWorkbook(benchmark::State& state) {
    const models::DeviceMergeDetailData detail = monthOfMinutes();
    const double before = double(bench_support::peakResidentKiB()) / 1024;
    for (auto _ : state) {
        const QByteArray bytes = client::buildHealthDataWorkbook(
            detail, {QStringLiteral("演示手环"), QStringLiteral("S-01"), QStringLiteral("张三")});
        benchmark::DoNotOptimize(bytes.size());
    }
    state.counters["peak_rss_growth_mb"] = double(bench_support::peakResidentKiB()) / 1024 - before;
}
BENCHMARK(BM_HealthWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

models::UserTaskMergeData manyTasks(int tasks, int results) {
    models::UserTaskMergeData d;
    const qint64 start = QDateTime(QDate(2026, 3, 1), QTime(8, 0)).toMSecsSinceEpoch();
    for (int i = 0; i < tasks; ++i) {
        framework::UserTask t;
        t.id = i + 1;
        t.text = QStringLiteral("量表") + QString::number(i % 20);
        t.flowType = 7;
        t.jsonId = 100 + i % 20;
        t.createTime = start + qint64(i) * 3600000;
        t.status = 3;
        d.userTaskList.append(t);
    }
    for (int f = 0; f < 20; ++f) {
        QList<models::QuizQuestionData> questions;
        for (int q = 0; q < 10; ++q) {
            models::QuizQuestionData one;
            one.nodeId = q + 1;
            one.text = QStringLiteral("问题") + QString::number(q);
            one.posX = q;
            questions.append(one);
        }
        d.questionMaps[100 + f] = questions;
    }
    for (int r = 0; r < results; ++r) {
        models::UserQuiz quiz;
        quiz.taskId = r % tasks + 1;
        quiz.jsonId = 100 + (r % tasks) % 20;
        quiz.createTime = start + qint64(r) * 60000;
        quiz.scores = QStringLiteral(R"({"a":{"nodeId":1,"dimId":"d","score":2.5},)"
                                     R"("b":{"nodeId":2,"dimId":"d","score":1}})");
        d.userQuizList.append(quiz);
    }
    return d;
}

void BM_TaskWorkbook(benchmark::State& state) {
    const models::UserTaskMergeData data = manyTasks(2000, 20000);
    for (auto _ : state) {
        const QByteArray bytes = client::buildTaskDataWorkbook(data, {}).encode();
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_TaskWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

// The scan the server-side description implies, every result list walked once per task, for the
// ratio against the hash match above.
void BM_TaskResultScan(benchmark::State& state) {
    const models::UserTaskMergeData data = manyTasks(2000, 20000);
    for (auto _ : state) {
        qsizetype matched = 0;
        for (const auto& task : data.userTaskList) {
            for (const auto& quiz : data.userQuizList) matched += quiz.taskId == task.id;
        }
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_TaskResultScan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
