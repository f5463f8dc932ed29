#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>

#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/platform/completer.h"
#include "framework/platform/fire_and_forget.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;

QByteArray heartReply(qint64 subjectId, int code = 200) {
    const Json data = {
        {"quizList", Json::array()},
        {"summaryList", Json::array()},
        {"heartList",
         Json::array(
             {{{"deviceId", 3}, {"recordTime", 1000 + subjectId}, {"onceHeartValue", 70}}})}};
    return framework::json::dumpUtf8(Json{{"code", code}, {"data", data}});
}

// The download function: answers each subject with its script, held until released when gated.
struct Downloads {
    struct Call {
        qint64 subjectId;
        qint64 start;
        qint64 end;
    };
    QList<Call> calls;
    int running = 0;
    bool gated = false;
    std::map<qint64, QList<QByteArray>> replies;  // consumed in order; the last one repeats
    QList<framework::Completer<bool>> gates;

    ScholarSubjectSyncService::DownloadFunction function() {
        return [this](qint64 subjectId, qint64 start, qint64 end) -> QCoro::Task<QString> {
            calls.append({subjectId, start, end});
            ++running;
            if (gated) {
                framework::Completer<bool> gate;
                gates.append(gate);
                auto open = gate.future();
                co_await open;
            }
            --running;
            QList<QByteArray>& script = replies[subjectId];
            if (script.isEmpty()) co_return QString::fromUtf8(heartReply(subjectId));
            co_return QString::fromUtf8(script.size() > 1 ? script.takeFirst() : script.front());
        };
    }
    void releaseFirst() { gates.takeFirst().complete(true); }
};

QList<SubjectSyncTarget> targets(std::initializer_list<qint64> ids) {
    QList<SubjectSyncTarget> out;
    for (qint64 id : ids) out.append({id, 2, "N" + QString::number(id), "S", "G"});
    return out;
}

QList<SubjectSyncPhase> phases(const ScholarSubjectSyncSnapshot& s) {
    QList<SubjectSyncPhase> out;
    for (const SubjectSyncItem& item : s.items) out.append(item.phase);
    return out;
}

class ScholarSubjectSyncServiceTest : public ::testing::Test {
protected:
    QString workspace(const QString& name = "ws") const { return _dir.filePath(name); }
    SubjectSyncJobResult finish(QCoro::Task<SubjectSyncJobResult> task) {
        return runTask(std::move(task));
    }
    // Starts a job without waiting for it; its result lands in `results`.
    void start(const QString& jobId, const QString& path, QList<SubjectSyncTarget> list,
               qint64 projectId = 42) {
        framework::fireAndForget(
            [](ScholarSubjectSyncService* service, QString id, QString ws,
               QList<SubjectSyncTarget> t, qint64 project,
               std::map<QString, SubjectSyncJobResult>* out) -> QCoro::Task<> {
                (*out)[id] = co_await service->sync(id, project, ws, t);
            }(&_service, jobId, path, std::move(list), projectId, &results),
            "test job");
    }

    QTemporaryDir _dir;
    Downloads _downloads;
    int _refreshes = 0;
    bool _refreshWorks = true;
    ScholarSubjectSyncService _service{_downloads.function(), [this]() -> QCoro::Task<bool> {
                                           ++_refreshes;
                                           co_return _refreshWorks;
                                       }};
    std::map<QString, SubjectSyncJobResult> results;
};

TEST_F(ScholarSubjectSyncServiceTest, TwoSubjectsAtATimeDeduplicatedAndInvalidIdsFailAtOnce) {
    _downloads.gated = true;
    QList<ScholarSubjectSyncSnapshot> seen;
    QObject::connect(&_service, &ScholarSubjectSyncService::snapshotPublished,
                     [&](const QString&, const ScholarSubjectSyncSnapshot& s) { seen.append(s); });
    QList<SubjectSyncTarget> list = targets({1, 2, 1, 0, 3});
    start("job", workspace(), list);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.front().items.size(), 4);
    EXPECT_EQ(seen.front().items[2].phase, SubjectSyncPhase::failed);
    EXPECT_EQ(seen.front().items[2].message, "scholar.sync.subject_id_invalid");
    EXPECT_DOUBLE_EQ(seen.front().progress, 0.25);

    ASSERT_TRUE(waitUntil([&] { return _downloads.running == 2; }));
    EXPECT_EQ(_downloads.calls.size(), 2);
    EXPECT_EQ(_downloads.calls[0].start, 0);  // a first sync fetches everything
    start("job", workspace(), targets({9}));  // the unfinished id waits for its own job
    while (results.size() < 1) {
        if (!_downloads.gates.isEmpty()) _downloads.releaseFirst();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(results["job"].snapshot.items.size(), 4);
    EXPECT_EQ(_downloads.calls.size(), 3);
}

TEST_F(ScholarSubjectSyncServiceTest, ThirdSubjectStartsWhenAWorkerIsFree) {
    _downloads.gated = true;
    start("job", workspace(), targets({1, 2, 3}));
    ASSERT_TRUE(waitUntil([&] { return _downloads.running == 2; }));
    EXPECT_EQ(_downloads.calls.size(), 2);
    _downloads.releaseFirst();
    ASSERT_TRUE(waitUntil([&] { return _downloads.calls.size() == 3; }));
    EXPECT_EQ(_downloads.calls[2].subjectId, 3);
    while (!_downloads.gates.isEmpty() || !results.count("job")) {
        if (!_downloads.gates.isEmpty()) _downloads.releaseFirst();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    const SubjectSyncJobResult& result = results["job"];
    EXPECT_EQ(phases(result.snapshot), QList<SubjectSyncPhase>(3, SubjectSyncPhase::synced));
    EXPECT_DOUBLE_EQ(result.snapshot.progress, 1.0);
    EXPECT_EQ(_service.latestJobId(42, workspace()), "job");
    const std::optional<ScholarSyncJobWatch> watch = _service.watchJob("job");
    ASSERT_TRUE(watch);
    EXPECT_FALSE(watch->open);
    EXPECT_FALSE(_service.watchJob("other"));

    const auto state = runTask(ScholarSyncStateStore().load(workspace()));
    ASSERT_TRUE(state);
    ASSERT_EQ(state->subjects.size(), 3);
    EXPECT_EQ(state->subjects[0].second.subjectNo, "N1");
    EXPECT_EQ(state->subjects[0].second.perType[0].first, "heart");
    EXPECT_EQ(state->lastFetchedAt, state->subjects.back().second.updatedAt);
}

TEST_F(ScholarSubjectSyncServiceTest, CancelStopsQueuedSubjectsAndLetsRunningOnesEnd) {
    _downloads.gated = true;
    start("job", workspace(), targets({1, 2, 3, 4, 5}));
    ASSERT_TRUE(waitUntil([&] { return _downloads.running == 2; }));
    _service.cancel("job");
    const ScholarSubjectSyncSnapshot now = _service.watchJob("job")->current;
    EXPECT_EQ(phases(now).mid(2), QList<SubjectSyncPhase>(3, SubjectSyncPhase::cancelled));
    EXPECT_EQ(now.activeKeys, QStringList({"1", "2"}));
    _downloads.releaseFirst();
    _downloads.releaseFirst();
    ASSERT_TRUE(waitUntil([&] { return results.count("job") == 1; }));
    EXPECT_EQ(phases(results["job"].snapshot).mid(0, 2),
              QList<SubjectSyncPhase>(2, SubjectSyncPhase::synced));
    EXPECT_EQ(_downloads.calls.size(), 2);

    // The finished id starts a new job.
    _downloads.gated = false;
    const SubjectSyncJobResult again = finish(_service.sync("job", 42, workspace(), targets({7})));
    EXPECT_EQ(again.snapshot.items.size(), 1);
    EXPECT_EQ(finish(_service.sync("none", 42, workspace(), targets({0}))).snapshot.progress, 1.0);
}

TEST_F(ScholarSubjectSyncServiceTest, WindowsStartADayBeforeTheOldestWatermark) {
    ScholarSyncStateDocument document{42, std::nullopt, {}};
    document = document.withSubject(
        1, {"N1", 2, 1, {{"heart", {1'700'000'000'000, 1}}, {"quiz", {1'700'086'400'000, 1}}}});
    runTask(ScholarSyncStateStore().save(workspace(), document));
    finish(_service.sync("job", 42, workspace(), targets({1, 2})));
    ASSERT_EQ(_downloads.calls.size(), 2);
    EXPECT_EQ(_downloads.calls[0].start, 1'699'913'600'000);
    EXPECT_EQ(_downloads.calls[1].start, 0);
    const auto state = runTask(ScholarSyncStateStore().load(workspace()));
    // The quiz watermark stays: only heart was written.
    EXPECT_EQ(state->subject(1)->watermark("quiz")->lastSyncAt, 1'700'086'400'000);
    EXPECT_EQ(state->subject(1)->watermark("heart")->lastSyncAt, _downloads.calls[0].end);

    runTask(ScholarSyncStateStore().save(workspace(), ScholarSyncStateDocument{7}));
    const SubjectSyncJobResult other =
        finish(_service.sync("other", 42, workspace(), targets({1})));
    EXPECT_EQ(other.snapshot.items[0].phase, SubjectSyncPhase::failed);
    EXPECT_EQ(other.snapshot.items[0].message, "scholar.sync.state_project_mismatch");
    EXPECT_EQ(runTask(ScholarSyncStateStore().load(workspace()))->subjects.size(), 0);
}

TEST_F(ScholarSubjectSyncServiceTest, ASubjectInFlightIsSharedOnlyWithinItsWorkspace) {
    _downloads.gated = true;
    start("a", workspace("one"), targets({1}));
    start("b", workspace("one"), targets({1}));
    start("c", workspace("two"), targets({1}));
    ASSERT_TRUE(waitUntil([&] { return _downloads.running == 2; }));
    while (results.size() < 3) {
        if (!_downloads.gates.isEmpty()) _downloads.releaseFirst();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(_downloads.calls.size(), 2);
    for (const char* id : {"a", "b", "c"}) {
        EXPECT_EQ(results[id].snapshot.items[0].phase, SubjectSyncPhase::synced) << id;
    }
    for (const char* ws : {"one", "two"}) {
        EXPECT_TRUE(QFileInfo(ScholarWorkspacePaths::rowRoot(workspace(ws)) + "/2_G/1_S").isDir())
            << ws;
        EXPECT_TRUE(runTask(ScholarSyncStateStore().load(workspace(ws)))) << ws;
    }
}

TEST_F(ScholarSubjectSyncServiceTest, AnExpiredTokenIsRefreshedOncePerJob) {
    QStringList events;
    const auto handle = framework::Application::on(
        framework::EventType::tokenExpired, [&](const QVariant&) { events.append("expired"); });
    _downloads.replies[1] = {heartReply(1, 401), heartReply(1)};
    _downloads.replies[2] = {heartReply(2, 401), heartReply(2)};
    SubjectSyncJobResult result = finish(_service.sync("job", 42, workspace(), targets({1, 2})));
    EXPECT_EQ(phases(result.snapshot), QList<SubjectSyncPhase>(2, SubjectSyncPhase::synced));
    EXPECT_EQ(_refreshes, 1);
    EXPECT_EQ(_downloads.calls.size(), 4);
    EXPECT_TRUE(events.isEmpty());

    _refreshWorks = false;
    _downloads.replies[3] = {heartReply(3, 401)};
    result = finish(_service.sync("later", 42, workspace(), targets({3})));
    EXPECT_EQ(result.snapshot.items[0].phase, SubjectSyncPhase::failed);
    EXPECT_EQ(result.snapshot.items[0].message, "scholar.sync.payload_rejected");
    EXPECT_EQ(_refreshes, 2);
    EXPECT_EQ(events, QStringList({"expired"}));
    framework::Application::off(framework::EventType::tokenExpired, handle);
}

}  // namespace
}  // namespace agent_benches
