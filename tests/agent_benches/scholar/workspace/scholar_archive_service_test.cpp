#include "agent_benches/scholar/workspace/scholar_archive_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/sync/scholar_batch_manifest.h"
#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "framework/core/clock.h"
#include "framework/core/json/json.h"
#include "framework/platform/completer.h"
#include "framework/platform/fire_and_forget.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace {

using agent_benches::ScholarArchiveException;
using agent_benches::ScholarArchiveResult;
using agent_benches::ScholarArchiveService;
using framework::Json;
using testing_support::contentOf;
using testing_support::runTask;
using testing_support::writeFile;

QCoro::Task<> runSync(agent_benches::ScholarSubjectSyncService& sync, QString jobId,
                      QString workspace, QList<agent_benches::SubjectSyncTarget> targets) {
    co_await sync.sync(std::move(jobId), 9, std::move(workspace), std::move(targets));
}

class ScholarArchiveServiceTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        framework::Clock::setFixed(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    }
    void TearDown() override {
        framework::Clock::setFixed(std::nullopt);
        TempDirTest::TearDown();
    }
    QString root() const { return path("ws"); }
    QString stamp() const {
        return framework::Clock::now().toLocalTime().toString("yyyyMMdd-HHmmss") + "-snapshot";
    }
    // A batch folder below row/ with `rows` rows.
    void batch(const QString& relative, qint64 rows, const QString& type = "heart") {
        agent_benches::ScholarBatchManifest manifest;
        manifest.type = type;
        manifest.rowCount = rows;
        manifest.syncedAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        manifest.recordKeysSha256 = "digest-" + relative.section('/', -1);
        writeFile(root() + "/row/" + relative + "/manifest.json", manifest.toFileBytes());
        writeFile(root() + "/row/" + relative + "/data.csv",
                  "time,value\n" + QByteArray::number(rows) + ",1\n");
    }
    ScholarArchiveResult seal(const ScholarArchiveService& service = ScholarArchiveService()) {
        return runTask(service.sealSnapshot(root()));
    }
    // "code: message" of the refusal, or "sealed".
    QString refusal(const ScholarArchiveService& service = ScholarArchiveService()) {
        try {
            seal(service);
        } catch (const ScholarArchiveException& e) {
            return e.code() + ": " + e.message();
        }
        return QStringLiteral("sealed");
    }
};

TEST_F(ScholarArchiveServiceTest, BatchesAreCopiedWithASortedAuditListAndNothingElse) {
    batch("2_b/9_s/20260301-row-heart", 10);
    batch("1_a/7_s/20260301-row-quiz-量表", 5, "quiz");
    writeFile(root() + "/row/1_a/7_s/20260301-row-quiz-量表/deeper/extra.csv", "x");
    writeFile(root() + "/row/1_a/7_s/notes.txt", "beside the batches");
    writeFile(root() + "/row/.hidden/7_s/20260301-row-heart/manifest.json", "{}");
    ASSERT_TRUE(
        QFile::link(root() + "/row/2_b/9_s/20260301-row-heart", root() + "/row/2_b/9_s/linked"));

    const ScholarArchiveResult result = seal();
    EXPECT_EQ(result.folderName, stamp());
    EXPECT_EQ(result.totalRows, 15);
    EXPECT_EQ(result.totalBatches, 2);

    const QString snapshot = root() + "/archive/" + stamp();
    const Json audit = Json::parse(contentOf(snapshot + "/snapshot.json"));
    EXPECT_EQ(audit, Json::parse(R"({"schemaVersion":1,"createdAt":"2026-03-04T05:06:07.000Z",
        "batches":[
         {"relativePath":"row/1_a/7_s/20260301-row-quiz-量表","type":"quiz","rowCount":5,
          "recordKeysSha256":"digest-20260301-row-quiz-量表","syncedAt":"2026-03-01T08:00:00.000Z"},
         {"relativePath":"row/2_b/9_s/20260301-row-heart","type":"heart","rowCount":10,
          "recordKeysSha256":"digest-20260301-row-heart","syncedAt":"2026-03-01T08:00:00.000Z"}],
        "totalRows":15,"totalBatches":2})"));
    EXPECT_TRUE(contentOf(snapshot + "/snapshot.json").endsWith("\n  \"totalBatches\": 2\n}\n"));
    EXPECT_EQ(contentOf(snapshot + "/row/2_b/9_s/20260301-row-heart/data.csv"),
              "time,value\n10,1\n");
    EXPECT_EQ(contentOf(snapshot + "/row/2_b/9_s/20260301-row-heart/manifest.json"),
              contentOf(root() + "/row/2_b/9_s/20260301-row-heart/manifest.json"));
    EXPECT_FALSE(QFile::exists(snapshot + "/row/1_a/7_s/20260301-row-quiz-量表/deeper"));
    EXPECT_FALSE(QFile::exists(snapshot + "/row/1_a/7_s/notes.txt"));
    EXPECT_FALSE(QFile::exists(snapshot + "/row/.hidden"));
    EXPECT_FALSE(QFile::exists(snapshot + "/row/2_b/9_s/linked")) << "links are not followed";
    EXPECT_FALSE(QFile::exists(snapshot + "/snapshot.json.tmp"));
    EXPECT_TRUE(QFile::exists(root() + "/row/2_b/9_s/20260301-row-heart/data.csv"));

    // The same second again: the existing snapshot is refused, not overwritten.
    const QByteArray before = contentOf(snapshot + "/snapshot.json");
    EXPECT_EQ(refusal(), "scholar.archive.snapshot_write_failed: The snapshot folder " + stamp() +
                             " exists already.");
    EXPECT_EQ(contentOf(snapshot + "/snapshot.json"), before);

    framework::Clock::setFixed(framework::Clock::now().addSecs(1));
    const ScholarArchiveResult later = seal();
    EXPECT_NE(later.folderName, result.folderName);
    EXPECT_EQ(Json::parse(
                  contentOf(root() + "/archive/" + later.folderName + "/snapshot.json"))["batches"],
              audit["batches"]);
}

TEST_F(ScholarArchiveServiceTest, NothingToSealAndBrokenBatchesAreRefusedWithTheirMessages) {
    EXPECT_EQ(refusal(),
              "scholar.archive.nothing_to_seal: The project has no synced row data to seal.");
    writeFile(root() + "/row/readme.txt", "x");
    QDir().mkpath(root() + "/row/.cache/1/2");
    EXPECT_EQ(refusal(),
              "scholar.archive.nothing_to_seal: The project has no synced batches to seal.");
    EXPECT_FALSE(QFile::exists(root() + "/archive/" + stamp()));

    const QString folder = root() + "/row/1/2/b";
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        QString expected;
    };
    const Case cases[] = {
        {"no manifest", [&] { QFile::remove(folder + "/manifest.json"); },
         "scholar.archive.manifest_corrupted: manifest.json is missing in " + folder +
             "; the batch write never completed."},
        {"no data", [&] { QFile::remove(folder + "/data.csv"); },
         "scholar.archive.copy_failed: data.csv is missing in " + folder +
             "; the batch is incomplete."},
        {"not JSON", [&] { writeFile(folder + "/manifest.json", "{"); },
         "scholar.archive.manifest_corrupted: manifest.json in " + folder + " is not valid JSON."},
        {"not an object", [&] { writeFile(folder + "/manifest.json", "[1]"); },
         "scholar.archive.manifest_corrupted: manifest.json in " + folder + " is not an object."},
        {"schema 2",
         [&] {
             Json manifest = Json::parse(contentOf(folder + "/manifest.json"));
             manifest["schemaVersion"] = 2;
             writeFile(folder + "/manifest.json", QByteArray::fromStdString(manifest.dump()));
         },
         "scholar.archive.manifest_corrupted: manifest.json in " + folder +
             " has missing or mistyped fields."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(root() + "/archive").removeRecursively();
        batch("1/2/b", 3);
        c.breakIt();
        EXPECT_EQ(refusal(), c.expected);
    }
}

TEST_F(ScholarArchiveServiceTest, AWorkspaceBeingSyncedIsNotSealed) {
    batch("1/2/b", 3);
    framework::Completer<bool> gate;
    agent_benches::ScholarSubjectSyncService sync(
        [gate](qint64, qint64, qint64) -> QCoro::Task<QString> {
            auto answer = gate.future();
            co_await answer;
            co_return QStringLiteral(R"({"code":200,"data":{}})");
        });
    const ScholarArchiveService service(&sync);
    agent_benches::SubjectSyncTarget target;
    target.subjectId = 2;
    target.groupId = 1;
    framework::fireAndForget(runSync(sync, QStringLiteral("job"), root(), {target}), "sync");
    ASSERT_TRUE(testing_support::waitUntil([&] { return sync.isSyncing(root()); }));
    EXPECT_EQ(refusal(service),
              "scholar.archive.sync_running: A data sync of this project is running; seal after "
              "it ends.");
    EXPECT_FALSE(QFile::exists(root() + "/archive"));
    gate.complete(true);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !sync.isSyncing(root()); }));
    EXPECT_EQ(seal(service).totalBatches, 1);
}

}  // namespace
