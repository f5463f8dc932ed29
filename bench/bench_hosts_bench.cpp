// The bench hosts on the UI thread. The research-data sync store over 500 listed subjects: one
// snapshot applied (the rows whose subject changed refreshed by id), and a second of snapshots
// published every millisecond, of which the store applies one per coalescing interval. The
// knowledge-library candidate port over a draft of 1,000 resources: the whole build (bundle,
// validation, compile, copy, digests, record), and its CSV and directory-digest part alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <memory>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "client/data/stores/project_store.h"
#include "client/features/scholar/scholar_sync_store.h"
#include "client/features/zareve/research_zareve_candidate_build_port.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/completer.h"
#include "framework/platform/fire_and_forget.h"

namespace {

using agent_benches::ScholarSubjectSyncSnapshot;
using agent_benches::SubjectSyncPhase;

constexpr int kSnapshotItems = 500;

template <class T>
T wait(QCoro::Task<T> task) {
    std::optional<T> value;
    bool done = false;
    framework::fireAndForget(
        [](QCoro::Task<T> t, std::optional<T>& v, bool& d) -> QCoro::Task<> {
            v = co_await std::move(t);
            d = true;
        }(std::move(task), value, done),
        QStringLiteral("benchmark step"));
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return std::move(*value);
}

void wait(QCoro::Task<> task) {
    bool done = false;
    framework::fireAndForget(
        [](QCoro::Task<> t, bool& d) -> QCoro::Task<> {
            co_await std::move(t);
            d = true;
        }(std::move(task), done),
        QStringLiteral("benchmark step"));
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A store following a job of 500 subjects whose downloads never answer, so only the benchmark
// publishes snapshots.
struct FollowingStore {
    std::shared_ptr<agent_benches::ScholarSubjectSyncService> sync;
    std::unique_ptr<client::ScholarSyncStore> store;
    QString jobId;
    ScholarSubjectSyncSnapshot snapshot;
    QList<framework::Completer<bool>> held;

    FollowingStore() {
        sync = std::make_shared<agent_benches::ScholarSubjectSyncService>(
            [this](qint64, qint64, qint64) -> QCoro::Task<QString> {
                framework::Completer<bool> gate;
                held.append(gate);
                auto open = gate.future();
                co_await open;
                co_return QString();
            });
        QList<models::UserSubject> subjects;
        for (int i = 0; i < kSnapshotItems; ++i) {
            models::UserSubject subject;
            subject.id = 1000 + i;
            subject.name = QStringLiteral("被试%1").arg(i);
            subject.groupId = 10;
            subjects.append(subject);
        }
        client::ScholarSyncStore::Services services{
            sync, std::make_shared<client::ProjectStore>(nullptr),
            [subjects](qint64, qint64) -> QCoro::Task<QList<models::UserSubject>> {
                co_return subjects;
            }};
        const QString root = QDir::temp().filePath(QStringLiteral("bench-hosts-sync"));
        store = std::make_unique<client::ScholarSyncStore>(
            std::move(services),
            [root]() -> QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding> {
                co_return agent_benches::ScholarBenchWorkspaceBinding::create(
                    7, 1, QStringLiteral("睡眠与情绪队列研究"), root);
            });
        wait(store->initialize());
        store->syncCurrentList();
        while (!store->activeJobId()) QCoreApplication::processEvents();
        jobId = *store->activeJobId();
        snapshot = sync->watchJob(jobId)->current;
    }
    ~FollowingStore() { wait(sync->dispose()); }

    // The next snapshot: two subjects move on, as a job of two workers does.
    const ScholarSubjectSyncSnapshot& next(int step) {
        for (int k = 0; k < 2; ++k) {
            auto& item = snapshot.items[(2 * step + k) % kSnapshotItems];
            item.phase = SubjectSyncPhase::syncing;
            item.progress = double(step % 100) / 100.0;
        }
        return snapshot;
    }
};

void BM_SyncStoreApplyOfOneSnapshot(benchmark::State& state) {
    FollowingStore following;
    int step = 0;
    for (auto _ : state) {
        Q_EMIT following.sync->snapshotPublished(following.jobId, following.next(step++));
        // The end of a job's stream applies the pending snapshot at once.
        Q_EMIT following.sync->jobClosed(following.jobId);
    }
    state.counters["rows"] = kSnapshotItems;
}
BENCHMARK(BM_SyncStoreApplyOfOneSnapshot)->Unit(benchmark::kMicrosecond);

void BM_SyncStoreSecondOfSnapshots(benchmark::State& state) {
    FollowingStore following;
    int applies = 0;
    QObject::connect(following.store.get(), &client::ScholarSyncStore::snapshotChanged,
                     [&applies] { ++applies; });
    int step = 0;
    for (auto _ : state) {
        applies = 0;
        QTimer feeder;
        feeder.setInterval(1);
        QObject::connect(&feeder, &QTimer::timeout, [&] {
            Q_EMIT following.sync->snapshotPublished(following.jobId, following.next(step++));
        });
        QElapsedTimer clock;
        clock.start();
        feeder.start();
        while (clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        feeder.stop();
        state.SetIterationTime(double(clock.elapsed()) / 1000.0);
        state.counters["applies_per_s"] = applies;
    }
}
BENCHMARK(BM_SyncStoreSecondOfSnapshots)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

const agent_benches::ZareveAuthoringSyncBinding kLibrary{"7", "lib-1", "research-zareve-library",
                                                         "user_1"};

// A draft of `count` evidence resources, each citing a source of its own.
agent_benches::ZareveAuthoringCandidateBuildRequest draftOf(int count, qint64 revision) {
    agent_benches::ZareveAuthoringDelivery delivery;
    delivery.draftId = QStringLiteral("user-import-lib-1");
    delivery.specialtyProfile = QStringLiteral("sleep");
    for (int i = 0; i < count; ++i) {
        const QString source = QStringLiteral("source.%1").arg(i);
        delivery.evidenceRefs.append({source, QStringLiteral("batch-1"),
                                      QStringLiteral("sha256:") + QString(64, u'c'),
                                      QStringLiteral("p. %1").arg(i),
                                      agent_benches::ZareveEvidenceAvailability::extractedText});
        agent_benches::ZareveDraftResource resource;
        resource.resourceId = QStringLiteral("resource.%1").arg(i);
        resource.resourceType = QStringLiteral("atomic");
        resource.name = QStringLiteral("睡眠建议 %1").arg(i);
        resource.origin = agent_benches::ZareveDraftOrigin::imported;
        resource.payload = {
            {"action", QStringLiteral("每天同一时间起床，第 %1 条").arg(i).toStdString()}};
        resource.sourceRefs = {source};
        resource.uncertainties = {QStringLiteral("样本小")};
        delivery.resources.append(std::move(resource));
    }
    return {std::move(delivery), revision, QStringLiteral("sha256:") + QString(64, u'a'), kLibrary};
}

void BM_CandidateBuildOf1000Resources(benchmark::State& state) {
    QTemporaryDir root;
    client::ResearchZareveCandidateBuildPort port(root.path(), kLibrary);
    qint64 revision = 0;
    for (auto _ : state) {
        const auto request = draftOf(1000, ++revision);
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(wait(port.build(request)));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CandidateBuildOf1000Resources)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_CandidateSourceBundleAndDigestOf1000(benchmark::State& state) {
    QTemporaryDir root;
    const auto request = draftOf(1000, 1);
    for (auto _ : state) {
        const auto files = client::ResearchZareveCandidateBuildPort::sourceBundleFiles(request);
        for (const auto& [name, bytes] : files)
            framework::writeFileAtomically(root.filePath(name), bytes);
        benchmark::DoNotOptimize(
            client::ResearchZareveCandidateBuildPort::directoryDigest(root.path()));
    }
}
BENCHMARK(BM_CandidateSourceBundleAndDigestOf1000)->Unit(benchmark::kMillisecond);

}  // namespace
