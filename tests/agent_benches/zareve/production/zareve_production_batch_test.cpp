#include "agent_benches/zareve/production/zareve_production_batch.h"

#include <gtest/gtest.h>

#include <functional>

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"

namespace agent_benches {
namespace {

QString digestOf(char c) { return QStringLiteral("sha256:") + QString(64, QChar(c)); }

ZareveArtifactRef ref(const QString& id, char digit = 'a') { return {id, digestOf(digit)}; }

ZareveProductionQueryRun run(const QString& queryKey, qint64 accepted,
                             QList<ZareveArtifactRef> refs = {}) {
    return {queryKey, "pubmed", 1, 10, accepted, 10 - accepted, "relevant", std::move(refs), 0};
}

ZareveProductionBatch batch(QList<ZareveProductionQueryRun> runs = {}, qint64 maxTotalPages = 5) {
    ZareveProductionBatchFields f;
    f.batchId = "batch-task-1";
    f.libraryId = "kb-1";
    f.goal = "高血压指南";
    f.createdAt = "2026-01-31T08:15:00.123456Z";
    f.maxTotalPages = maxTotalPages;
    f.runs = std::move(runs);
    return ZareveProductionBatch(std::move(f));
}

Json storedBatch(const char* version) {
    Json j = batch({run("q1", 2, {ref("source.pubmed-1"), ref("source.pubmed-2", 'b')})}).toJson();
    j["schemaVersion"] = version;
    return j;
}

QString readFailure(const Json& j) {
    try {
        ZareveProductionBatch::fromJson(j);
    } catch (const ZareveFormatError& e) {
        return e.code();
    } catch (const ZareveArgumentError& e) {
        return QStringLiteral("argument: ") + e.code();
    }
    return QStringLiteral("read");
}

TEST(ZareveArtifactRefTest, StrictReaderMessages) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([])", "object required"},
        {R"({"id": "source.a"})", "unknown or missing fields"},
        {R"({"id": "source.a", "digest": "x", "extra": 1})", "unknown or missing fields"},
        {R"({"id": "  ", "digest": "x"})", "id must be non-empty text"},
        {R"({"id": 3, "digest": "x"})", "id must be non-empty text"},
        {R"({"id": "source/a", "digest": "x"})", "artifact reference must be opaque"},
        {R"({"id": "source\\a", "digest": "x"})", "artifact reference must be opaque"},
        {R"({"id": "source..a", "digest": "x"})", "artifact reference must be opaque"},
        {R"({"id": "source.a", "digest": ""})", "digest must be non-empty text"},
        {R"({"id": "source.a", "digest": "sha256:ABCDEF"})", "digest must be a SHA-256 digest"},
    };
    for (const auto& c : cases) {
        try {
            ZareveArtifactRef::fromJson(Json::parse(c.json));
            ADD_FAILURE() << c.json << " was read";
        } catch (const ZareveFormatError& e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.message)) << c.json;
        }
    }
    Json upper = ref("source.a").toJson();
    upper["digest"] = (QStringLiteral("sha256:") + QString(64, QChar('A')));
    EXPECT_THROW(ZareveArtifactRef::fromJson(upper), ZareveFormatError);
    EXPECT_EQ(ZareveArtifactRef::fromJson(ref("source.a").toJson()), ref("source.a"));
    EXPECT_EQ(ref("source.a").toJson().dump(),
              R"({"id":"source.a","digest":")" + digestOf('a').toStdString() + R"("})");
}

TEST(ZareveProductionBatchTest, DerivedCountsAndViolations) {
    const auto empty = batch();
    EXPECT_EQ(empty.pageCount(), 0);
    EXPECT_EQ(empty.acceptedCount(), 0);
    EXPECT_TRUE(empty.acceptedSourceRefs().isEmpty());
    EXPECT_FALSE(empty.sourceCollectionComplete());
    EXPECT_FALSE(empty.canNormalize());
    EXPECT_TRUE(empty.completeSourceCollection(ZareveProductionSourceStopReason::targetSatisfied)
                    .sourceCollectionComplete());

    EXPECT_EQ(run("q", 3).effectiveAcceptedCount(), 3);
    EXPECT_EQ(
        run("q", 3, {ref("source.a"), ref("source.a"), ref("source.b")}).effectiveAcceptedCount(),
        2);

    // The same source in two runs is listed once but counted by both.
    QList<ZareveProductionQueryRun> runs = {run("q1", 6, {}), run("q2", 0, {ref("source.x")}),
                                            run("q3", 0, {ref("source.x")})};
    auto twice = batch(runs);
    EXPECT_EQ(twice.acceptedCount(), 8);
    EXPECT_EQ(twice.acceptedSourceRefs(), QList<ZareveArtifactRef>{ref("source.x")});
    EXPECT_EQ(twice.invariantViolation(), std::nullopt);
    runs.append(run("q4", 4, {}));
    runs.append(run("q5", 0, {ref("source.x")}));
    EXPECT_EQ(batch(runs).invariantViolation(), "zareve_production.target_exceeded");
    EXPECT_EQ(batch(runs, 4).invariantViolation(), "zareve_production.page_budget_exceeded");

    const auto complete =
        batch({run("q", 2, {ref("source.a"), ref("source.b")})})
            .completeSourceCollection(ZareveProductionSourceStopReason::pageBudgetExhausted);
    EXPECT_TRUE(complete.canNormalize());
    EXPECT_TRUE(complete.hasCoverageGap());
}

TEST(ZareveProductionBatchTest, ConstructionChecks) {
    const auto invalid = [](auto change) {
        ZareveProductionBatchFields f = batch().fields();
        change(f);
        try {
            ZareveProductionBatch b(f);
        } catch (const ZareveArgumentError& e) {
            return e.code() == "zareve_production.batch_invalid";
        }
        return false;
    };
    EXPECT_TRUE(invalid([](auto& f) { f.batchId = "-x"; }));
    EXPECT_TRUE(invalid([](auto& f) { f.libraryId.clear(); }));
    EXPECT_TRUE(invalid([](auto& f) { f.goal = "  "; }));
    EXPECT_TRUE(invalid([](auto& f) { f.targetAccepted = 0; }));
    EXPECT_TRUE(invalid([](auto& f) { f.maxTotalPages = 11; }));
    EXPECT_TRUE(invalid([](auto& f) { f.normalizeLatestSequence = 3; }));
    EXPECT_TRUE(invalid([](auto& f) { f.normalizeStatus = ZarevePipelineJobStatus::running; }));
    EXPECT_FALSE(invalid([](auto& f) {
        f.normalizeJobId = "job-1";
        f.normalizeLatestSequence = 3;
    }));
}

TEST(ZareveProductionBatchTest, PageBudgetChanges) {
    EXPECT_THROW(batch().withMaxTotalPages(0), ZareveArgumentError);
    EXPECT_THROW(batch().withMaxTotalPages(11), ZareveArgumentError);

    QList<ZareveProductionQueryRun> four = {run("q", 2), run("q", 1), run("q", 1), run("q", 1)};
    const auto lowered = batch(four).withMaxTotalPages(3);
    EXPECT_EQ(lowered.status(), ZareveProductionBatchStatus::readyForDelivery);
    EXPECT_EQ(lowered.fields().sourceStopReason,
              ZareveProductionSourceStopReason::pageBudgetExhausted);
    EXPECT_EQ(lowered.invariantViolation(), "zareve_production.page_budget_exceeded");

    QList<ZareveProductionQueryRun> five = four;
    five.append(run("q", 0));
    const auto stopped =
        batch(five).completeSourceCollection(ZareveProductionSourceStopReason::pageBudgetExhausted);
    const auto resumed = stopped.withMaxTotalPages(8);
    EXPECT_EQ(resumed.status(), ZareveProductionBatchStatus::searching);
    EXPECT_EQ(resumed.fields().sourceStopReason, std::nullopt);
    EXPECT_EQ(resumed.maxTotalPages(), 8);
    EXPECT_EQ(stopped.withMaxTotalPages(5), stopped);
}

TEST(ZareveProductionBatchTest, NormalizeEvents) {
    const auto started = batch().withNormalizeJob("job-1");
    EXPECT_EQ(started.status(), ZareveProductionBatchStatus::normalizing);
    const PipelineJobEvent failed{"job-1",
                                  1,
                                  "normalize",
                                  ZarevePipelineJobStatus::failed,
                                  "2026-01-31T08:15:00Z",
                                  {},
                                  QStringLiteral("pipeline.boom")};
    const auto afterFailure = started.applyNormalizeEvent(failed);
    EXPECT_EQ(afterFailure.status(), ZareveProductionBatchStatus::failed);
    EXPECT_EQ(afterFailure.fields().normalizeErrorCode, "pipeline.boom");
    // An event already applied, or of another job, changes nothing.
    EXPECT_EQ(afterFailure.applyNormalizeEvent(
                  {"job-1", 1, "normalize", ZarevePipelineJobStatus::running, {}, {}, {}}),
              afterFailure);
    EXPECT_EQ(afterFailure.applyNormalizeEvent(
                  {"job-2", 5, "normalize", ZarevePipelineJobStatus::running, {}, {}, {}}),
              afterFailure);
    const auto running = afterFailure.applyNormalizeEvent(
        {"job-1", 2, "normalize", ZarevePipelineJobStatus::running, {}, {}, {}});
    EXPECT_EQ(running.status(), ZareveProductionBatchStatus::normalizing);
    EXPECT_EQ(running.fields().normalizeErrorCode, std::nullopt);
    EXPECT_EQ(running.fields().normalizeLatestSequence, 2);

    const auto succeeded =
        running.applyNormalizeEvent({"job-1",
                                     3,
                                     "normalize",
                                     ZarevePipelineJobStatus::succeeded,
                                     {},
                                     {ref("source.a"), ref("normalized.out", 'c')},
                                     {}});
    EXPECT_EQ(succeeded.status(), ZareveProductionBatchStatus::awaitingReview);
    EXPECT_EQ(succeeded.fields().normalizedArtifactRef, ref("normalized.out", 'c'));

    try {
        running.applyNormalizeEvent(
            {"job-1", 3, "normalize", ZarevePipelineJobStatus::succeeded, {}, {}, {}});
        ADD_FAILURE() << "a success without output was applied";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "zareve_production.normalized_artifact_missing");
    }
    try {
        running.applyNormalizeEvent(
            {"job-1", 3, "extract", ZarevePipelineJobStatus::running, {}, {}, {}});
        ADD_FAILURE() << "another stage was applied";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "zareve_production.normalize_stage_invalid");
    }
}

TEST(ZareveProductionBatchTest, NextStepAndKnownReferences) {
    EXPECT_EQ(batch({run("q", 12)}).decideNext(true), ZareveProductionNextAction::stopSatisfied);
    EXPECT_EQ(batch({run("q", 1)}, 1).decideNext(true), ZareveProductionNextAction::stopPageBudget);
    EXPECT_EQ(batch({run("q", 1), run("q", 1), run("q", 1), run("q", 1)}, 8).decideNext(true),
              ZareveProductionNextAction::switchQuery);
    EXPECT_EQ(batch({run("q", 1), run("q", 0), run("q", 0)}).decideNext(true),
              ZareveProductionNextAction::switchQuery);
    EXPECT_EQ(batch({run("q", 0), run("r", 0)}).decideNext(true),
              ZareveProductionNextAction::nextPage);
    EXPECT_EQ(batch().decideNext(false), ZareveProductionNextAction::switchProvider);

    const auto stripped =
        run("q", 9, {ref("source.a"), ref("source.a"), ref("source.b"), ref("source.c")})
            .excludingKnownSourceRefs({"source.b"});
    EXPECT_EQ(stripped.acceptedSourceRefs,
              (QList<ZareveArtifactRef>{ref("source.a"), ref("source.c")}));
    EXPECT_EQ(stripped.accepted, 2);
    EXPECT_EQ(stripped.duplicateSourceRefCount, 2);
    EXPECT_EQ(run("q", 3).excludingKnownSourceRefs({"source.a"}), run("q", 3));

    const auto appended =
        batch()
            .completeSourceCollection(ZareveProductionSourceStopReason::targetSatisfied)
            .addRun(run("q", 1));
    EXPECT_EQ(appended.status(), ZareveProductionBatchStatus::searching);
    EXPECT_EQ(appended.pageCount(), 1);
}

// The first row of the table that applies wins; rows 3 and 4 see only the latest query's pages.
TEST(ZareveProductionBatchTest, DecisionTableFirstRowWins) {
    using Action = ZareveProductionNextAction;
    const struct {
        const char* name;
        QList<ZareveProductionQueryRun> runs;
        qint64 budget;
        bool hasNextPage;
        Action action;
    } cases[] = {
        {"target and budget at once", {run("q", 6), run("q", 6)}, 2, false, Action::stopSatisfied},
        {"fifth page of five",
         {run("a", 1), run("b", 1), run("c", 1), run("d", 1), run("e", 1)},
         5,
         true,
         Action::stopPageBudget},
        {"fourth page of one query with sources",
         {run("q", 1), run("q", 1), run("q", 1), run("q", 1)},
         10,
         true,
         Action::switchQuery},
        {"two empty pages of a query around another query",
         {run("a", 0), run("b", 1), run("a", 0)},
         5,
         true,
         Action::switchQuery},
        {"an empty page after one with sources",
         {run("a", 0), run("a", 1), run("a", 0)},
         5,
         true,
         Action::nextPage},
        {"other queries do not count to the page limit",
         {run("a", 1), run("a", 1), run("a", 1), run("b", 1)},
         10,
         true,
         Action::nextPage},
        {"ordinary page, no further page", {run("a", 1)}, 5, false, Action::switchProvider},
        {"no runs", {}, 5, true, Action::nextPage},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zareveWireName(batch(c.runs, c.budget).decideNext(c.hasNextPage)),
                  zareveWireName(c.action))
            << c.name;
    }
}

TEST(ZareveProductionBatchTest, WritesVersionFourAndReadsItBack) {
    auto b = batch({run("q1", 2, {ref("source.pubmed-1"), ref("source.pubmed-2", 'b')})})
                 .withNormalizeJob("job-1")
                 .applyNormalizeEvent({"job-1",
                                       4,
                                       "normalize",
                                       ZarevePipelineJobStatus::succeeded,
                                       {},
                                       {ref("normalized.x", 'c')},
                                       QStringLiteral("warn")});
    const Json written = b.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, _] : written.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "schemaVersion", "batchId", "libraryId", "goal", "targetAccepted",
                  "maxPagesPerQuery", "maxTotalPages", "maxConsecutiveEmptyPages", "createdAt",
                  "status", "runs", "normalizeJobId", "normalizeLatestSequence", "normalizeStatus",
                  "normalizeErrorCode", "normalizedArtifactRef", "sourceStopReason"}));
    EXPECT_EQ(written.at("schemaVersion"), "zareve-production-batch/v4");
    EXPECT_TRUE(written.at("sourceStopReason").is_null());
    EXPECT_EQ(written.at("runs").at(0).size(), 9u);
    EXPECT_EQ(ZareveProductionBatch::fromJson(written), b);

    // An empty error code is written as null, so the batch still reads after a save.
    ZareveProductionBatchFields f = b.fields();
    f.normalizeErrorCode = QString();
    const Json emptyCode = ZareveProductionBatch(f).toJson();
    EXPECT_TRUE(emptyCode.at("normalizeErrorCode").is_null());
    EXPECT_EQ(ZareveProductionBatch::fromJson(emptyCode).fields().normalizeErrorCode, std::nullopt);
}

TEST(ZareveProductionBatchTest, ReadsOlderVersions) {
    Json v1 = storedBatch("zareve-production-batch/v1");
    for (const char* key : {"normalizeLatestSequence", "normalizeStatus", "normalizeErrorCode",
                            "normalizedArtifactRef", "maxTotalPages", "sourceStopReason"}) {
        v1.erase(key);
    }
    v1["runs"] = Json::array();
    for (int i = 0; i < 6; ++i) v1["runs"].push_back(run("q", 0).toJson());
    v1["runs"][0].erase("duplicateSourceRefCount");
    const auto fromV1 = ZareveProductionBatch::fromJson(v1);
    EXPECT_EQ(fromV1.maxTotalPages(), 5);
    EXPECT_EQ(fromV1.invariantViolation(), "zareve_production.page_budget_exceeded");

    Json v2 = storedBatch("zareve-production-batch/v2");
    v2.erase("maxTotalPages");
    v2.erase("sourceStopReason");
    EXPECT_EQ(ZareveProductionBatch::fromJson(v2).maxTotalPages(), 5);

    for (const auto& [stored, read] : {std::pair{11, 5}, {0, 1}, {7, 7}}) {
        Json v3 = storedBatch("zareve-production-batch/v3");
        v3["maxTotalPages"] = stored;
        EXPECT_EQ(ZareveProductionBatch::fromJson(v3).maxTotalPages(), read) << stored;
    }
}

TEST(ZareveProductionBatchTest, ReaderFailures) {
    struct Case {
        const char* what;
        const char* version;
        std::function<void(Json&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"runs missing", "v4", [](Json& j) { j.erase("runs"); }, "batch_decode_invalid"},
        {"runs not an array", "v4", [](Json& j) { j["runs"] = 1; }, "batch_decode_invalid"},
        {"version 5", "v5", [](Json&) {}, "batch_version_invalid"},
        {"version not text", "v4", [](Json& j) { j["schemaVersion"] = 4; },
         "batch_version_invalid"},
        {"extra key", "v4", [](Json& j) { j["storageKind"] = "x"; }, "batch_unknown_field"},
        {"version 2 with a budget", "v2", [](Json& j) { j.erase("sourceStopReason"); },
         "batch_unknown_field"},
        {"version 2 without a sequence", "v2",
         [](Json& j) {
             j.erase("sourceStopReason");
             j.erase("maxTotalPages");
             j.erase("normalizeLatestSequence");
         },
         "batch_field_invalid"},
        {"negative budget", "v3", [](Json& j) { j["maxTotalPages"] = -1; }, "batch_field_invalid"},
        {"fractional target", "v4", [](Json& j) { j["targetAccepted"] = 12.0; },
         "batch_field_invalid"},
        {"empty goal", "v4", [](Json& j) { j["goal"] = ""; }, "batch_field_invalid"},
        {"empty error code", "v4", [](Json& j) { j["normalizeErrorCode"] = ""; },
         "batch_field_invalid"},
        {"unknown status", "v4", [](Json& j) { j["status"] = "Searching"; }, "batch_field_invalid"},
        {"unknown stop reason", "v4", [](Json& j) { j["sourceStopReason"] = "done"; },
         "batch_field_invalid"},
        {"run of seven keys", "v4",
         [](Json& j) {
             j["runs"][0].erase("duplicateSourceRefCount");
             j["runs"][0].erase("rejected");
         },
         "batch_run_invalid"},
        {"run with an extra key", "v4", [](Json& j) { j["runs"][0]["x"] = 1; },
         "batch_run_invalid"},
        {"run not an object", "v4", [](Json& j) { j["runs"][0] = 1; }, "batch_run_invalid"},
        {"run references not a list", "v4", [](Json& j) { j["runs"][0]["acceptedSourceRefs"] = 1; },
         "batch_run_invalid"},
        {"run page negative", "v4", [](Json& j) { j["runs"][0]["page"] = -1; },
         "batch_field_invalid"},
    };
    for (const auto& c : cases) {
        Json j = storedBatch((std::string("zareve-production-batch/") + c.version).c_str());
        c.change(j);
        EXPECT_EQ(readFailure(j), QStringLiteral("zareve_production.") + c.message) << c.what;
    }

    Json slash = storedBatch("zareve-production-batch/v4");
    slash["runs"][0]["acceptedSourceRefs"][0]["id"] = "source/x";
    EXPECT_EQ(readFailure(slash), "artifact reference must be opaque");

    Json sequenceWithoutJob = storedBatch("zareve-production-batch/v4");
    sequenceWithoutJob["normalizeLatestSequence"] = 3;
    EXPECT_EQ(readFailure(sequenceWithoutJob), "argument: zareve_production.batch_invalid");

    Json nullDuplicates = storedBatch("zareve-production-batch/v4");
    nullDuplicates["runs"][0]["duplicateSourceRefCount"] = nullptr;
    EXPECT_EQ(ZareveProductionBatch::fromJson(nullDuplicates).runs().at(0).duplicateSourceRefCount,
              0);
}

}  // namespace
}  // namespace agent_benches
