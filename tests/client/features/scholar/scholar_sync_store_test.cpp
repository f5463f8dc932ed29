// The data sync dialog's store against the stand-in's project 1 and a real sync service writing
// into a temporary workspace; the service's downloads are scripted and can be held.
#include "client/features/scholar/scholar_sync_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "framework/core/json/json.h"
#include "scholar_sync_fixture.h"
#include "support/print_to.h"

namespace {

using agent_benches::SubjectSyncPhase;
using client::ScholarSyncStore;
using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

using scholar_test::kFollowUpGroup;
using scholar_test::kProject;

class ScholarSyncStoreTest : public scholar_test::ScholarSyncTest {
protected:
    std::unique_ptr<ScholarSyncStore> initialized() {
        auto store = std::make_unique<ScholarSyncStore>(services(), resolver());
        runTask(store->initialize());
        return store;
    }
    QList<qint64> idsOf(const QList<models::UserSubject>& subjects) const {
        QList<qint64> ids;
        for (const auto& s : subjects) ids << s.id;
        return ids;
    }
    void writeSyncState(const QByteArray& bytes) {
        QDir(workspace.path()).mkpath(QStringLiteral(".scholar/sync"));
        QFile file(
            QDir(workspace.path()).filePath(QStringLiteral(".scholar/sync/sync_state.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(ScholarSyncStoreTest, WithoutABindingNothingLoadsAndNothingSyncs) {
    ScholarSyncStore store(services(), unselected());
    QSignalSpy loading(&store, &ScholarSyncStore::loadingChanged);
    runTask(store.initialize());
    EXPECT_TRUE(
        store.error().contains(QStringLiteral("scholar_bench.research_project_unselected")));
    EXPECT_FALSE(store.loading());
    EXPECT_EQ(loading.size(), 2);
    EXPECT_FALSE(store.isBound());
    EXPECT_TRUE(store.groups().isEmpty());
    EXPECT_TRUE(store.subjects().isEmpty());
    EXPECT_TRUE(server->requestsTo(QStringLiteral("/workbench/querySubjectPage")).isEmpty());
    models::UserSubject subject;
    subject.id = 201;
    store.syncSubject(subject);
    store.syncCurrentList();
    runTask(store.syncSubjects({subject}));
    EXPECT_EQ(store.activeJobId(), std::nullopt);
    EXPECT_EQ(sync->latestJobId(kProject, workspace.path()), std::nullopt);
}

TEST_F(ScholarSyncStoreTest, TheProjectsGroupsAndEverySubjectPageAreListed) {
    const auto store = initialized();
    EXPECT_EQ(store->error(), QString());
    QStringList groups;
    for (const auto& group : store->groups()) {
        EXPECT_EQ(group.projectId, kProject);
        groups << group.name;
    }
    EXPECT_TRUE(groups.contains(QStringLiteral("随访组"))) << groups.join(u',').toStdString();
    EXPECT_TRUE(groups.contains(QStringLiteral("干预组")));

    // Group 0 is the whole project: 80 subjects in three pages of 36.
    const auto pages = server->requestsTo(QStringLiteral("/workbench/querySubjectPage"));
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].body["current"], i + 1);
        EXPECT_EQ(pages[i].body["size"], 36);
        EXPECT_EQ(pages[i].body["groupId"], 0);
        EXPECT_EQ(pages[i].body["projectId"], kProject);
    }
    EXPECT_EQ(store->subjects().size(), 80);
    EXPECT_EQ(store->subjectModel()->rowCount(), 80);
    QSet<qint64> ids;
    for (const auto& subject : store->subjects()) ids.insert(subject.id);
    EXPECT_EQ(ids.size(), 80) << "no page repeats or skips a subject";

    QSignalSpy reset(store->subjectModel(), &QAbstractItemModel::modelReset);
    runTask(store->selectGroup(kFollowUpGroup));
    EXPECT_EQ(store->selectedGroupId(), kFollowUpGroup);
    EXPECT_EQ(store->subjects().size(), 77);
    EXPECT_EQ(reset.size(), 1);
    for (const auto& subject : store->subjects()) EXPECT_EQ(subject.groupId, kFollowUpGroup);
}

// A page without a page size (or a total) ends the paging instead of dividing by zero.
TEST_F(ScholarSyncStoreTest, APageWithoutSizeOrTotalEndsThePaging) {
    const auto load = ScholarSyncStore::defaultSubjectsLoader(subjectApi);
    const QString path = QStringLiteral("/workbench/querySubjectPage");
    for (const char* page :
         {R"({"size":0,"total":80,"current":1})", R"({"size":36,"total":0,"current":1})"}) {
        SCOPED_TRACE(page);
        const auto before = server->requestsTo(path).size();
        server->injectFault(
            path, {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"result":[)") +
                           R"({"id":201,"name":"周一凡","gender":0,"age":20,"groupId":10,)"
                           R"("status":1,"baseTime":1,"createTime":1,"updateTime":1}],"page":)" +
                           page + "}}"});
        const QList<models::UserSubject> subjects = runTask(load(kFollowUpGroup, kProject));
        EXPECT_EQ(server->requestsTo(path).size(), before + 1);
        EXPECT_EQ(idsOf(subjects), QList<qint64>{201});
    }
}

TEST_F(ScholarSyncStoreTest, EachSyncIsAJobOfItsOwnAndItsOutcomeIsPersisted) {
    const auto store = initialized();
    runTask(store->selectGroup(kFollowUpGroup));
    const QList<models::UserSubject> first = store->subjects().mid(0, 2);
    QSignalSpy rows(store->subjectModel(), &QAbstractItemModel::dataChanged);
    runTask(store->syncSubjects(first));
    ASSERT_TRUE(store->activeJobId());
    const QString firstJob = *store->activeJobId();
    EXPECT_TRUE(firstJob.startsWith(QStringLiteral("scholar-sync-1-"))) << firstJob.toStdString();
    ASSERT_TRUE(waitUntil([&] { return store->snapshot() && store->snapshot()->progress == 1.0; }));
    for (const auto& subject : first) {
        ASSERT_TRUE(store->runningItem(subject.id)) << subject.id;
        EXPECT_EQ(store->runningItem(subject.id)->phase, SubjectSyncPhase::synced);
        EXPECT_TRUE(store->canSync(subject.id));
        EXPECT_TRUE(store->persisted().contains(subject.id)) << "the state file was read again";
    }
    EXPECT_FALSE(store->runningItem(store->subjects().at(5).id)) << "not in the job";
    // Only the two synced subjects' rows changed.
    QSet<int> changedRows;
    for (const auto& args : rows) changedRows.insert(args.at(0).toModelIndex().row());
    EXPECT_EQ(changedRows, (QSet<int>{0, 1}));

    runTask(store->syncSubjects({store->subjects().at(2)}));
    EXPECT_TRUE(store->activeJobId()->startsWith(QStringLiteral("scholar-sync-2-")));
    EXPECT_NE(*store->activeJobId(), firstJob);
    EXPECT_EQ(store->error(), QString());
    EXPECT_TRUE(store->toString().contains(QStringLiteral("activeJobId: scholar-sync-2-")));
}

TEST_F(ScholarSyncStoreTest, SnapshotsOfABurstAreAppliedOnceWithTheNewest) {
    const auto store = initialized();
    downloads.gated = true;
    QSignalSpy applied(store.get(), &ScholarSyncStore::snapshotChanged);
    QSignalSpy published(sync.get(), &agent_benches::ScholarSubjectSyncService::snapshotPublished);
    store->syncCurrentList();
    // The job publishes as its workers take subjects, then waits on the held downloads.
    ASSERT_TRUE(waitUntil([&] { return downloads.gates.size() == 2; }));
    ASSERT_GE(published.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return applied.size() == 1; }));
    QTest::qWait(ScholarSyncStore::kFlushIntervalMs * 2);
    EXPECT_EQ(applied.size(), 1);
    const auto current = sync->watchJob(*store->activeJobId());
    ASSERT_TRUE(current && store->snapshot());
    EXPECT_EQ(store->snapshot()->activeKeys, current->current.activeKeys);
    EXPECT_EQ(store->snapshot()->items.size(), 80);
}

// A dialog reopened while a job runs follows it and can cancel it; cancelling for a subject that
// is not in the job does nothing.
TEST_F(ScholarSyncStoreTest, AReopenedStoreFollowsTheRunningJobAndCancelsIt) {
    downloads.gated = true;
    QString job;
    {
        const auto first = initialized();
        runTask(first->selectGroup(kFollowUpGroup));
        first->syncCurrentList();
        ASSERT_TRUE(waitUntil([&] { return downloads.gates.size() == 2; }));
        job = *first->activeJobId();
    }
    const auto store = initialized();
    EXPECT_EQ(store->activeJobId(), job);
    ASSERT_TRUE(waitUntil([&] { return store->snapshot().has_value(); }));
    const auto& subjects = store->snapshot()->items;
    ASSERT_EQ(subjects.size(), 77);
    const qint64 waiting = subjects.last().target.subjectId;
    EXPECT_TRUE(store->canCancel(waiting));
    EXPECT_FALSE(store->canSync(waiting));

    store->cancelForSubject(7);  // 7 is not one of the follow-up group's subjects
    EXPECT_FALSE(store->runningItem(7));
    EXPECT_NE(sync->watchJob(job)->current.items.last().phase, SubjectSyncPhase::cancelled);

    store->cancelForSubject(waiting);
    downloads.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return store->snapshot() && store->snapshot()->progress == 1.0; }));
    EXPECT_EQ(store->runningItem(waiting)->phase, SubjectSyncPhase::cancelled);
    EXPECT_FALSE(store->canCancel(waiting));
    EXPECT_EQ(store->activeJobId(), job) << "the ended job keeps showing";
}

TEST_F(ScholarSyncStoreTest, ACorruptStateFileIsTheErrorWhileTheListsStillLoad) {
    writeSyncState("{\"schemaVersion\": 1, \"subjects\": 3}");
    const auto store = initialized();
    EXPECT_EQ(store->error(), QStringLiteral("scholar.sync.state_corrupted"));
    EXPECT_FALSE(store->groups().isEmpty());
    EXPECT_EQ(store->subjects().size(), 80);
    EXPECT_TRUE(store->persisted().isEmpty());
}

}  // namespace
