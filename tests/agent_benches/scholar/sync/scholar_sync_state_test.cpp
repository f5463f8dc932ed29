#include "agent_benches/scholar/sync/scholar_sync_state.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "agent_benches/scholar/sync/scholar_sync_exception.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

QString corruption(const QByteArray& text) {
    try {
        ScholarSyncStateStore::decode(text);
    } catch (const ScholarSyncException& e) {
        EXPECT_EQ(e.code(), "scholar.sync.state_corrupted") << text.constData();
        return e.message();
    }
    return {};
}

TEST(ScholarSyncState, SavesAndLoadsInOrderAndAbsentFileIsNone) {
    QTemporaryDir dir;
    const ScholarSyncStateStore store;
    EXPECT_FALSE(runTask(store.load(dir.path())).has_value());

    ScholarSyncStateDocument document{42, std::nullopt, {}};
    document =
        document.withSubject(12, {"S-12", 3, 500, {{"quiz", {500, 4}}, {"heart", {400, 0}}}});
    document = document.withSubject(7, {"", 3, 600, {{"sleep", {600, 1}}}});
    document = document.withSubject(12, {"S-12", 3, 700, {{"quiz", {700, 1}}}});
    EXPECT_EQ(document.subjects.front().first, 12);
    runTask(store.save(dir.path(), document));
    const std::optional<ScholarSyncStateDocument> loaded = runTask(store.load(dir.path()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, document);
    QFile file(ScholarWorkspacePaths::syncStatePath(dir.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(
        text.startsWith("{\n  \"schemaVersion\": 1,\n  \"projectId\": 42,\n"
                        "  \"lastFetchedAt\": null,\n  \"subjects\": {\n    \"12\": {"));
    EXPECT_TRUE(text.endsWith("}\n"));

    const ScholarSyncStateDocument fetched = document.withLastFetchedAt(900);
    runTask(store.save(dir.path(), fetched));
    EXPECT_EQ(runTask(store.load(dir.path()))->lastFetchedAt, 900);
}

TEST(ScholarSyncState, StrictReaderNamesTheFirstFailingCheck) {
    const char* const head = R"({"schemaVersion":1,"projectId":1,"lastFetchedAt":null,"subjects":)";
    const auto doc = [&](const char* subjects) { return QByteArray(head) + subjects + "}"; };
    struct Case {
        QByteArray text;
        const char* message;
    };
    const Case cases[] = {
        {"{", "sync_state.json is not valid JSON."},
        {"[]", "sync_state.json is not an object."},
        {R"({"schemaVersion":2,"projectId":1,"subjects":{}})",
         "sync_state.json has missing or mistyped fields."},
        {R"({"schemaVersion":1,"projectId":1,"lastFetchedAt":"x","subjects":{}})",
         "sync_state.json has missing or mistyped fields."},
        {doc(R"({"abc":{}})"), "subjects entry key/value is malformed."},
        {doc(R"({"12":[]})"), "subjects entry key/value is malformed."},
        {doc(R"({"12":{"subjectNo":null,"groupId":1,"updatedAt":1,"perType":{}}})"),
         "subject record has missing or mistyped fields."},
        {doc(R"({"12":{"subjectNo":"","groupId":1,"updatedAt":1,"perType":{"quiz":3}}})"),
         "perType entry is not an object."},
        {doc(R"({"12":{"subjectNo":"","groupId":1,"updatedAt":1,)"
             R"("perType":{"quiz":{"lastSyncAt":0,"rowCount":1}}}})"),
         "perType watermark has missing or mistyped fields."},
        {doc(R"({"12":{"subjectNo":"","groupId":1,"updatedAt":1,)"
             R"("perType":{"quiz":{"lastSyncAt":5,"rowCount":-1}}}})"),
         "perType watermark has missing or mistyped fields."},
    };
    for (const Case& c : cases) EXPECT_EQ(corruption(c.text), c.message) << c.text.constData();

    const ScholarSyncStateDocument ok = ScholarSyncStateStore::decode(
        doc(R"({"12":{"subjectNo":"","groupId":1,"updatedAt":1,"extra":true,"perType":{}}})"));
    ASSERT_EQ(ok.subjects.size(), 1);
    EXPECT_EQ(ok.subjects[0].first, 12);
    EXPECT_FALSE(ok.lastFetchedAt);
}

TEST(ScholarSyncState, AFailedSaveKeepsThePreviousDocument) {
    QTemporaryDir dir;
    const ScholarSyncStateStore store;
    const ScholarSyncStateDocument first{1, 10, {}};
    runTask(store.save(dir.path(), first));
    const qint64 size = QFileInfo(ScholarWorkspacePaths::syncStatePath(dir.path())).size();
    ScholarSyncStateDocument larger = first.withLastFetchedAt(20);
    for (qint64 id = 1; id <= 20; ++id) larger = larger.withSubject(id, {"n", 1, 20, {}});
    {
        testing_support::FileSizeLimit limit(size);
        if (!limit.active) GTEST_SKIP() << "no file size limit on this platform";
        try {
            runTask(store.save(dir.path(), larger));
            ADD_FAILURE() << "saved past the size limit";
        } catch (const ScholarSyncException& e) {
            EXPECT_EQ(e.code(), "scholar.sync.state_write_failed");
        }
    }
    EXPECT_EQ(*runTask(store.load(dir.path())), first);
}

}  // namespace
}  // namespace agent_benches
