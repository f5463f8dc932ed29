#include "agent_benches/zareve/sources/zareve_source_review.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "framework/core/errors.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;
using Decision = ZareveSourceReviewDecision;

ZareveArtifactRef reviewRef(const QString& id, char digit = 'a') {
    return {id, QStringLiteral("sha256:") + QString(64, QChar(digit))};
}

ZareveProductionBatch acceptingBatch(const QList<ZareveArtifactRef>& refs) {
    ZareveProductionBatchFields f;
    f.batchId = "batch-1";
    f.libraryId = "kb-1";
    f.goal = "高血压指南";
    f.createdAt = "2026-01-31T08:00:00.000000Z";
    f.runs = {{"q", "pubmed", 1, 10, qint64(refs.size()), 0, "relevant", refs, 0}};
    return ZareveProductionBatch(std::move(f));
}

QByteArray reviewBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void placeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString digestOf(const QByteArray& bytes) {
    return "sha256:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

class ZareveSourceReviewTest : public ::testing::Test {
protected:
    QTemporaryDir workspace;
    FileZareveSourceReviewStore store{"kb-1", workspace.path()};
    QString at(const QString& relative) const { return QDir(workspace.path()).filePath(relative); }

    // A review of three sources, the first approved, the others decided as given.
    ZareveSourceReviewBatch decided(Decision second, Decision third) {
        auto review = runTask(store.ensureForBatch(
            acceptingBatch({reviewRef("source.pubmed-1"), reviewRef("source.pubmed-2"),
                            reviewRef("source.pubmed-3")})));
        review = review.replace(review.items[0].decide(Decision::approved, QString("核心指南")));
        review = review.replace(review.items[1].decide(second, std::nullopt));
        return review.replace(review.items[2].decide(third, std::nullopt));
    }
};

TEST_F(ZareveSourceReviewTest, EnsureCreatesPendingItemsAndLaterAppendsNewSources) {
    const QList<ZareveArtifactRef> three = {reviewRef("source.pubmed-1"),
                                            reviewRef("source.pubmed-2"),
                                            reviewRef("source.europepmc-3")};
    auto review = runTask(store.ensureForBatch(acceptingBatch(three)));
    ASSERT_EQ(review.items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(review.items[i].source, three[i]);
        EXPECT_EQ(review.items[i].decision, Decision::pending);
    }
    EXPECT_EQ(review.goal, "高血压指南");
    const QByteArray written = reviewBytes(at("runs/zareve-review/batch-1.json"));
    EXPECT_TRUE(
        written.startsWith("{\n  \"schemaVersion\": \"zareve-source-review/v1\",\n  "
                           "\"batchId\""));
    EXPECT_FALSE(written.endsWith('\n'));

    review = review.replace(review.items[1].decide(Decision::rejected, QString("离题")));
    runTask(store.save(review));
    // The production batch accepted a fourth source after the review began.
    auto four = three;
    four.append(reviewRef("source.pubmed-4"));
    const auto grown = runTask(store.ensureForBatch(acceptingBatch(four)));
    ASSERT_EQ(grown.items.size(), 4);
    EXPECT_EQ(grown.items[1].decision, Decision::rejected);
    EXPECT_EQ(grown.items[1].note, "离题");
    EXPECT_EQ(grown.items[3].source.id, "source.pubmed-4");
    EXPECT_EQ(grown.items[3].decision, Decision::pending);
    EXPECT_EQ(grown.createdAt, review.createdAt);
    EXPECT_EQ(runTask(store.list()), QList<ZareveSourceReviewBatch>{grown});
}

TEST_F(ZareveSourceReviewTest, FreezesTheApprovedSubsetAndChecksBothFiles) {
    const auto review = decided(Decision::rejected, Decision::duplicate);
    const auto frozen = runTask(store.materializeApproved(review));
    const QByteArray items =
        reviewBytes(at("source-staging/zareve-approved/batch-1/files/"
                       "approved-items.json"));
    const QByteArray manifest =
        reviewBytes(at("source-staging/zareve-approved/batch-1/source-manifest.json"));
    EXPECT_EQ(
        items,
        R"({"schemaVersion":"zareve-approved-source/v1","libraryId":"kb-1",)"
        R"("batchId":"batch-1","items":[{"source":{"id":"source.pubmed-1","digest":"sha256:)" +
            QByteArray(64, 'a') + R"("},"decision":"approved","note":"核心指南"}]})" + "\n");
    EXPECT_EQ(manifest,
              "{\n  \"manifestVersion\": 1,\n  \"sourceId\": \"zareve-approved\",\n"
              "  \"batchId\": \"batch-1\",\n  \"files\": [\n    {\n      \"path\": "
              "\"files/approved-items.json\",\n      \"sha256\": \"" +
                  digestOf(items).toUtf8() +
                  "\",\n      \"mediaType\": \"application/json\"\n    }\n  ],\n"
                  "  \"verificationStatus\": \"reviewed\",\n  \"notes\": \"Approved "
                  "subset only; metadata/full-text availability remains per item.\"\n}\n");
    EXPECT_EQ(frozen.ref.id, "source.zareve-approved-batch-1");
    EXPECT_EQ(frozen.ref.digest, digestOf(manifest));
    const auto stored = runTask(store.list());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].approvedArtifact, frozen.ref);
    EXPECT_EQ(runTask(store.readApproved(stored[0])), frozen);
    // Freezing again rewrites the same bytes.
    EXPECT_EQ(runTask(store.materializeApproved(review)), frozen);

    const struct {
        const char* file;
    } tampered[] = {{"source-manifest.json"}, {"files/approved-items.json"}};
    for (const auto& t : tampered) {
        const QString path = at(QStringLiteral("source-staging/zareve-approved/batch-1/") + t.file);
        const QByteArray original = reviewBytes(path);
        QByteArray edited = original;
        edited.replace("source.pubmed-1", "source.pubmed-9");
        if (edited == original) edited.replace("reviewed", "Reviewed");
        placeFile(path, edited);
        EXPECT_EQ(runTask(store.readApproved(stored[0])), std::nullopt) << t.file;
        placeFile(path, original);
    }
    EXPECT_EQ(runTask(store.readApproved(stored[0])), frozen);

    // A later decision drops the frozen set from the saved review.
    const auto reopened = stored[0].replace(stored[0].items[1].decide(Decision::approved, {}));
    runTask(store.save(reopened));
    const auto afterDecision = runTask(store.list());
    EXPECT_EQ(afterDecision[0].approvedArtifact, std::nullopt);
    EXPECT_EQ(runTask(store.readApproved(afterDecision[0])), std::nullopt);
}

TEST_F(ZareveSourceReviewTest, FreezeNeedsEveryDecisionAndOneApproval) {
    const struct {
        Decision first, second, third;
    } cases[] = {
        {Decision::approved, Decision::pending, Decision::rejected},
        {Decision::rejected, Decision::duplicate, Decision::rejected},
    };
    for (const auto& c : cases) {
        auto review = decided(c.second, c.third);
        review = review.replace(review.items[0].decide(c.first, std::nullopt));
        try {
            runTask(store.materializeApproved(review));
            ADD_FAILURE() << "froze an incomplete review";
        } catch (const framework::StateError& e) {
            EXPECT_STREQ(e.what(), "zareve_source_review.approval_incomplete");
        }
        EXPECT_FALSE(QFileInfo::exists(at("source-staging/zareve-approved")));
    }
}

TEST_F(ZareveSourceReviewTest, ReplaceChangesEveryItemOfTheSource) {
    ZareveSourceReviewBatch review;
    review.items = {{reviewRef("source.a"), Decision::pending, std::nullopt},
                    {reviewRef("source.b"), Decision::pending, std::nullopt},
                    {reviewRef("source.a"), Decision::pending, std::nullopt}};
    review.approvedArtifact = reviewRef("source.zareve-approved-x");
    const auto next = review.replace(review.items[0].decide(Decision::duplicate, QString("同源")));
    EXPECT_EQ(next.items[0].decision, Decision::duplicate);
    EXPECT_EQ(next.items[2].decision, Decision::duplicate);
    EXPECT_EQ(next.items[1].decision, Decision::pending);
    EXPECT_EQ(next.approvedArtifact, std::nullopt);
    EXPECT_EQ(next.pendingCount(), 1);
    EXPECT_EQ(next.approvedCount(), 0);
}

TEST_F(ZareveSourceReviewTest, SourceDetailsPreferTheFilesCopy) {
    placeFile(at("source-staging/retrieved/pubmed-1/files/metadata.json"), R"({"hit":{"t":1}})");
    placeFile(at("source-staging/retrieved/pubmed-1/metadata.json"), R"({"hit":{"t":2}})");
    placeFile(at("source-staging/retrieved/pubmed-2/files/metadata.json"), "[1]");
    placeFile(at("source-staging/retrieved/pubmed-2/metadata.json"), R"({"hit":{"t":3}})");
    placeFile(at("source-staging/retrieved/pubmed-3/metadata.json"), "{ broken");
    placeFile(at("outside/metadata.json"), R"({"hit":{"t":4}})");
    const struct {
        QString id;
        std::optional<int> hit;
    } cases[] = {
        {"source.pubmed-1", 1}, {"source.pubmed-2", 3}, {"source.pubmed-3", {}},
        {"pubmed-1", {}},       {"source.missing", {}}, {"source.../../outside", {}},
        {"source...", {}},
    };
    for (const auto& c : cases) {
        const auto details = runTask(store.readSourceDetails(reviewRef(c.id)));
        if (!c.hit) {
            EXPECT_EQ(details, std::nullopt) << c.id.toStdString();
        } else {
            ASSERT_TRUE(details) << c.id.toStdString();
            EXPECT_EQ((*details)["hit"]["t"], *c.hit);
        }
    }
}

TEST_F(ZareveSourceReviewTest, ListingSkipsWhatDoesNotReadAndSortsNewestFirst) {
    const auto file = [&](const QString& id, const QByteArray& json) {
        placeFile(at("runs/zareve-review/" + id + ".json"), json);
    };
    const QByteArray item = R"({"source":{"id":"source.a","digest":"sha256:)" +
                            QByteArray(64, 'a') + R"("},"decision":"approved"})";
    file("old",
         R"({"batchId":"old","libraryId":"kb-1","goal":"","createdAt":"2026-01-01T00:00:00Z",)"
         R"("items":[)" +
             item + "]}");
    file("new", R"({"schemaVersion":"zareve-source-review/v9","batchId":"new","libraryId":"kb-1",)"
                R"("goal":"g","createdAt":"2026-02-01T00:00:00Z","approvedArtifact":null,)"
                R"("extra":1,"items":[]})");
    file("unknown-decision",
         R"({"batchId":"u","libraryId":"kb-1","goal":"","createdAt":"2026-03-01T00:00:00Z",)"
         R"("items":[{"source":{"id":"source.a","digest":"sha256:)" +
             QByteArray(64, 'a') + R"("},"decision":"maybe"}]})");
    file("escape", R"({"batchId":"../../x","libraryId":"kb-1","goal":"",)"
                   R"("createdAt":"2026-03-01T00:00:00Z","items":[]})");
    file("empty-id", R"({"batchId":"","libraryId":"kb-1","goal":"",)"
                     R"("createdAt":"2026-03-01T00:00:00Z","items":[]})");
    file("other", R"({"batchId":"other","libraryId":"kb-2","goal":"",)"
                  R"("createdAt":"2026-03-01T00:00:00Z","items":[]})");
    file("broken", "{");
    placeFile(at("runs/zareve-review/new.json.tmp"), "{");

    const auto listed = runTask(store.list());
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].batchId, "new");
    EXPECT_EQ(listed[1].batchId, "old");
    EXPECT_EQ(listed[1].approvedCount(), 1);
    EXPECT_EQ(listed[1].items[0].note, std::nullopt);

    // A review whose id would leave the folder is never written.
    ZareveSourceReviewBatch escaping = listed[0];
    escaping.batchId = "../../x";
    EXPECT_THROW(runTask(store.save(escaping)), framework::IoError);
    EXPECT_FALSE(QFileInfo::exists(at("x.json")));
    escaping.items = {{reviewRef("source.a"), Decision::approved, std::nullopt}};
    EXPECT_THROW(runTask(store.materializeApproved(escaping)), framework::IoError);
}

}  // namespace
}  // namespace agent_benches
