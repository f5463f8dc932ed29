#include "agent_benches/zareve/production/zareve_production_batch_store.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_normalize_launcher.h"
#include "agent_benches/zareve/production/zareve_production_normalize_monitor.h"
#include "framework/core/errors.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

ZareveArtifactRef sourceRef(const QString& id) {
    return {id, QStringLiteral("sha256:") + QString(64, QChar('a'))};
}

ZareveProductionQueryRun page(qint64 accepted, QList<ZareveArtifactRef> refs = {}) {
    return {"q", "pubmed", 1, 10, accepted, 0, "relevant", std::move(refs), 0};
}

ZareveProductionBatch storedBatch(const QString& id, const QString& createdAt,
                                  QList<ZareveProductionQueryRun> runs = {},
                                  const QString& libraryId = "kb-1") {
    ZareveProductionBatchFields f;
    f.batchId = id;
    f.libraryId = libraryId;
    f.goal = "goal";
    f.createdAt = createdAt;
    f.runs = std::move(runs);
    return ZareveProductionBatch(std::move(f));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ZareveBatchStoreTest : public ::testing::Test {
protected:
    QTemporaryDir workspace;
    FileZareveProductionBatchStore store{"kb-1", workspace.path()};
    QString fileOf(const QString& batchId) const {
        return QDir(store.directory()).filePath(batchId + ".json");
    }
};

TEST_F(ZareveBatchStoreTest, ListsNewestFirstAndSkipsWhatDoesNotRead) {
    EXPECT_TRUE(runTask(store.list()).isEmpty());

    runTask(store.save(storedBatch("batch-a", "2026-01-30T08:00:00.000000Z")));
    runTask(store.save(storedBatch("batch-b", "2026-01-31T08:00:00.000000Z")));
    EXPECT_EQ(store.directory(), QDir(workspace.path()).filePath("runs/zareve-production"));
    const QByteArray written = readAll(fileOf("batch-a"));
    EXPECT_TRUE(written.startsWith("{\n  \"schemaVersion\""));
    EXPECT_FALSE(written.endsWith('\n'));

    writeText(fileOf("batch-a") + ".tmp", "{");
    writeText(QDir(store.directory()).filePath("notes.txt"), "notes");
    writeText(fileOf("malformed"), "{ not json");
    writeText(fileOf("other"),
              QByteArray::fromStdString(
                  storedBatch("other", "2026-02-01T00:00:00Z", {}, "kb-2").toJson().dump(2)));
    // An invalid batch id is skipped like a format error instead of failing the listing.
    Json badId = storedBatch("batch-c", "2026-02-02T00:00:00Z").toJson();
    badId["batchId"] = "-bad";
    writeText(fileOf("bad-id"), QByteArray::fromStdString(badId.dump(2)));

    const auto batches = runTask(store.list());
    ASSERT_EQ(batches.size(), 2);
    EXPECT_EQ(batches[0].batchId(), "batch-b");
    EXPECT_EQ(batches[1].batchId(), "batch-a");
}

TEST_F(ZareveBatchStoreTest, RefusesOtherLibrariesAndFoldersOutsideTheWorkspace) {
    try {
        runTask(store.save(storedBatch("batch-x", "2026-01-30T08:00:00Z", {}, "kb-2")));
        ADD_FAILURE() << "saved a batch of another library";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "zareve_production.batch_library_mismatch");
    }
    EXPECT_FALSE(QFile::exists(fileOf("batch-x")));

    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), QDir(workspace.path()).filePath("runs")));
    EXPECT_THROW(runTask(store.save(storedBatch("batch-a", "2026-01-30T08:00:00Z"))),
                 framework::IoError);
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

TEST_F(ZareveBatchStoreTest, AcceptedSourceIdsOfTheOtherBatches) {
    runTask(store.save(storedBatch("batch-a", "2026-01-30T08:00:00Z",
                                   {page(0, {sourceRef("source.a"), sourceRef("source.b")})})));
    runTask(store.save(
        storedBatch("batch-b", "2026-01-31T08:00:00Z", {page(0, {sourceRef("source.c")})})));
    EXPECT_EQ(runTask(store.acceptedSourceIds("batch-b")), (QSet<QString>{"source.a", "source.b"}));
}

TEST_F(ZareveBatchStoreTest, RecorderBeginsResetsAndFollowsThePendingBudget) {
    ZareveProductionBatchRecorder recorder(store);
    int notified = 0;
    QObject::connect(&recorder, &ZareveProductionBatchRecorder::changed, [&] { ++notified; });

    runTask(recorder.setMaxTotalPages(7));
    EXPECT_FALSE(recorder.hasBatch());
    EXPECT_EQ(recorder.pendingPageBudget(), 7);
    EXPECT_THROW(runTask(recorder.setMaxTotalPages(11)), ZareveArgumentError);

    runTask(recorder.begin("batch-task-1", "goal", "kb-1"));
    ASSERT_TRUE(recorder.hasBatch());
    EXPECT_EQ(recorder.currentBatch()->maxTotalPages(), 7);
    EXPECT_EQ(recorder.currentBatch()->status(), ZareveProductionBatchStatus::searching);
    EXPECT_TRUE(QFile::exists(fileOf("batch-task-1")));

    runTask(recorder.begin("batch-task-2", "goal", "kb-1"));
    EXPECT_EQ(recorder.currentBatch()->batchId(), "batch-task-1");
    EXPECT_FALSE(QFile::exists(fileOf("batch-task-2")));

    recorder.resetForNewConversation();
    EXPECT_FALSE(recorder.hasBatch());
    EXPECT_TRUE(QFile::exists(fileOf("batch-task-1")));
    runTask(recorder.begin("batch-task-2", "goal", "kb-1"));
    EXPECT_TRUE(QFile::exists(fileOf("batch-task-2")));
    EXPECT_EQ(notified, 4);

    recorder.markNormalizeStarting(true);
    EXPECT_TRUE(recorder.normalizeStarting());
    EXPECT_EQ(notified, 5);
}

TEST_F(ZareveBatchStoreTest, RestoreCompletesAnExhaustedBatch) {
    runTask(store.save(storedBatch("batch-a", "2026-01-30T08:00:00Z",
                                   {page(1), page(1), page(1), page(1), page(1)})));
    ZareveProductionBatchRecorder recorder(store);
    runTask(recorder.restoreLatest());
    ASSERT_TRUE(recorder.hasBatch());
    EXPECT_EQ(recorder.currentBatch()->status(), ZareveProductionBatchStatus::readyForDelivery);
    const auto stored = runTask(store.list());
    EXPECT_EQ(stored.at(0).status(), ZareveProductionBatchStatus::readyForDelivery);
    EXPECT_EQ(stored.at(0).fields().sourceStopReason,
              ZareveProductionSourceStopReason::pageBudgetExhausted);
}

TEST_F(ZareveBatchStoreTest, RecorderRefusesWhatTheBatchCannotTake) {
    ZareveProductionBatchRecorder recorder(store);
    try {
        recorder.requireAcceptedSourceRefs();
        ADD_FAILURE() << "no batch gave references";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "zareve_production.accepted_sources_required");
    }
    EXPECT_THROW(runTask(recorder.markNormalizeStarted("job-1")), framework::StateError);
    EXPECT_THROW(runTask(recorder.record(page(1), true)), framework::StateError);

    runTask(store.save(
        storedBatch("batch-old", "2026-01-29T08:00:00Z", {page(0, {sourceRef("source.old")})})));
    runTask(recorder.begin("batch-new", "goal", "kb-1"));
    // Known sources are dropped before the page is counted.
    const auto next = runTask(recorder.record(
        page(0, {sourceRef("source.old"), sourceRef("source.a"), sourceRef("source.a")}), true));
    EXPECT_EQ(next, ZareveProductionNextAction::nextPage);
    const auto& recorded = recorder.currentBatch()->runs().at(0);
    EXPECT_EQ(recorded.acceptedSourceRefs, QList<ZareveArtifactRef>{sourceRef("source.a")});
    EXPECT_EQ(recorded.duplicateSourceRefCount, 2);

    const QByteArray before = readAll(fileOf("batch-new"));
    try {
        runTask(recorder.record(page(12), true));
        ADD_FAILURE() << "a page above the target was recorded";
    } catch (const ZareveProductionBatchInvariantException& e) {
        EXPECT_EQ(e.code(), "zareve_production.target_exceeded");
        EXPECT_EQ(e.acceptedCount(), 1);
        EXPECT_EQ(e.targetAccepted(), 12);
        EXPECT_EQ(e.pageAcceptedCount(), 12);
    }
    EXPECT_EQ(readAll(fileOf("batch-new")), before);

    EXPECT_EQ(runTask(recorder.record(page(11), false)), ZareveProductionNextAction::stopSatisfied);
    EXPECT_EQ(recorder.currentBatch()->fields().sourceStopReason,
              ZareveProductionSourceStopReason::targetSatisfied);
    try {
        runTask(recorder.record(page(0), true));
        ADD_FAILURE() << "a complete batch took a page";
    } catch (const ZareveProductionBatchInvariantException& e) {
        EXPECT_EQ(e.code(), "zareve_production.source_collection_complete");
    }
    EXPECT_EQ(recorder.requireAcceptedSourceRefs(),
              QList<ZareveArtifactRef>{sourceRef("source.a")});
}

TEST_F(ZareveBatchStoreTest, ConcurrentChangesAreNotLost) {
    ZareveProductionBatchRecorder recorder(store);
    runTask(recorder.begin("batch-1", "goal", "kb-1"));
    auto first = recorder.record(page(1), true);
    auto budget = recorder.setMaxTotalPages(9);
    auto second = recorder.record(page(1), true);
    runTask(std::move(first));
    runTask(std::move(budget));
    runTask(std::move(second));
    EXPECT_EQ(recorder.currentBatch()->pageCount(), 2);
    EXPECT_EQ(recorder.currentBatch()->maxTotalPages(), 9);
    const auto stored = runTask(store.list());
    EXPECT_EQ(stored.at(0), *recorder.currentBatch());
}

// A pipeline whose answers the test scripts.
class ScriptedJobPort : public PipelineJobPort {
public:
    std::optional<PipelineJobEvent> latest;
    QList<PipelineJobSpec> started;
    QList<qint64> subscribedAfter;
    PipelineJobEventStream* stream = nullptr;

    QCoro::Task<QString> start(PipelineJobSpec spec) override {
        started.append(spec);
        co_return QStringLiteral("job-%1").arg(started.size());
    }
    QCoro::Task<PipelineJobEvent> get(QString) override {
        if (!latest) throw framework::StateError("zareve_pipeline_remote_unavailable");
        co_return *latest;
    }
    std::unique_ptr<PipelineJobEventStream> events(const QString&, qint64 after) override {
        subscribedAfter.append(after);
        auto created = std::make_unique<PipelineJobEventStream>();
        stream = created.get();
        QObject::connect(stream, &QObject::destroyed, [this] { stream = nullptr; });
        return created;
    }
};

PipelineJobEvent jobEvent(qint64 sequence, ZarevePipelineJobStatus status,
                          const QString& stage = "normalize") {
    return {"job-1", sequence, stage, status, "2026-01-31T08:00:00Z", {}, {}};
}

TEST_F(ZareveBatchStoreTest, MonitorRestoresAndFollowsTheUnfinishedJob) {
    runTask(store.save(
        storedBatch("batch-a", "2026-01-30T08:00:00Z", {page(2)}).withNormalizeJob("job-1")));
    ScriptedJobPort port;
    port.latest = jobEvent(2, ZarevePipelineJobStatus::running);
    ZareveProductionBatchRecorder recorder(store);
    ZareveProductionNormalizeMonitor monitor(&port, &recorder);
    runTask(monitor.restoreAndObserve());
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.isObserving(); }));
    EXPECT_EQ(port.subscribedAfter, QList<qint64>{2});
    EXPECT_EQ(recorder.currentBatch()->fields().normalizeLatestSequence, 2);

    // An event that does not apply is ignored; the next one still is.
    Q_EMIT port.stream->received(jobEvent(3, ZarevePipelineJobStatus::running, "extract"));
    Q_EMIT port.stream->received(jobEvent(4, ZarevePipelineJobStatus::failed));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return recorder.currentBatch()->status() == ZareveProductionBatchStatus::failed; }));
    EXPECT_EQ(runTask(store.list()).at(0).fields().normalizeLatestSequence, 4);

    monitor.dispose();
    EXPECT_EQ(port.stream, nullptr);
    monitor.observeStartedJob("job-2");
    EXPECT_FALSE(monitor.isObserving());
}

TEST_F(ZareveBatchStoreTest, MonitorIgnoresAnUnreachablePipeline) {
    runTask(store.save(
        storedBatch("batch-a", "2026-01-30T08:00:00Z", {page(2)}).withNormalizeJob("job-1")));
    ScriptedJobPort port;
    ZareveProductionBatchRecorder recorder(store);
    ZareveProductionNormalizeMonitor monitor(&port, &recorder);
    runTask(monitor.restoreAndObserve());
    EXPECT_FALSE(monitor.isObserving());
    EXPECT_EQ(recorder.currentBatch()->status(), ZareveProductionBatchStatus::normalizing);

    monitor.observeStartedJob("job-1");
    EXPECT_EQ(port.subscribedAfter, QList<qint64>{0});
}

TEST_F(ZareveBatchStoreTest, LaunchersDeriveDigestAndIdempotencyKey) {
    ScriptedJobPort port;
    ZareveProductionBatchRecorder recorder(store);
    runTask(recorder.begin("batch-1", "goal", "kb-1"));
    runTask(recorder.record(page(0, {sourceRef("source.a"), sourceRef("source.b")}), true));
    ZareveProductionNormalizeLauncher launcher(&port, {"proj", "cardiology", "normalize", "1.0.0"});
    EXPECT_EQ(runTask(launcher.start(recorder)), "job-1");
    runTask(launcher.start(recorder));
    ASSERT_EQ(port.started.size(), 2);
    const auto& spec = port.started[0];
    const QByteArray compact =
        QByteArray("[{\"id\":\"source.a\",\"digest\":\"sha256:") + QByteArray(64, 'a') +
        "\"},{\"id\":\"source.b\",\"digest\":\"sha256:" + QByteArray(64, 'a') + "\"}]";
    const QString expected =
        "sha256:" + QCryptographicHash::hash(compact, QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(spec.inputDigest, expected);
    EXPECT_EQ(spec.idempotencyKey, "normalize-" + expected.mid(7, 32));
    EXPECT_EQ(port.started[1].idempotencyKey, spec.idempotencyKey);
    EXPECT_EQ(spec.inputRefs.size(), 2);

    ZareveGenericSourceNormalizeLauncher generic(&port,
                                                 {"proj", "cardiology", "normalize", "1.0.0"});
    const ZareveArtifactRef approved{"source.zareve-approved-batch-1",
                                     "sha256:" + QString(64, QChar('f'))};
    runTask(generic.start(approved));
    EXPECT_EQ(port.started.last().idempotencyKey, "normalize-" + QString(32, QChar('f')));
    EXPECT_EQ(port.started.last().inputRefs, QList<ZareveArtifactRef>{approved});
    try {
        runTask(generic.start(sourceRef("source.pubmed-1")));
        ADD_FAILURE() << "a single source was taken as an approved set";
    } catch (const ZareveArgumentError& e) {
        EXPECT_EQ(e.code(), "zareve_source_review.approved_ref_invalid");
    }
}

}  // namespace
}  // namespace agent_benches
