#include "scholar_sync_fixture.h"

#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "client/data/stores/project_store.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "models/api/subject_api.h"

namespace scholar_test {

using framework::Json;
using testing_support::runTask;

agent_benches::ScholarSubjectSyncService::DownloadFunction Downloads::function() {
    return [this](qint64 subjectId, qint64, qint64) -> QCoro::Task<QString> {
        if (gated) {
            framework::Completer<bool> gate;
            gates.append(gate);
            auto open = gate.future();
            co_await open;
        }
        const Json heart = {
            {"deviceId", 3}, {"recordTime", 1000 + subjectId}, {"onceHeartValue", 70}};
        const Json data = {{"quizList", Json::array()},
                           {"summaryList", Json::array()},
                           {"heartList", Json::array({heart})}};
        co_return QString::fromUtf8(framework::json::dumpUtf8(Json{{"code", 200}, {"data", data}}));
    };
}

void Downloads::releaseAll() {
    gated = false;
    for (auto& gate : std::exchange(gates, {})) gate.complete(true);
}

void ScholarSyncTest::SetUp() {
    ApiTest::SetUp();
    login();
    projects = std::make_shared<client::ProjectStore>(std::make_shared<client::ProjectRepository>(
        std::make_shared<client::ProjectApi>(dioClient)));
    runTask(projects->getAllGroups());
    sync = std::make_shared<agent_benches::ScholarSubjectSyncService>(downloads.function());
    subjectApi = std::make_shared<models::SubjectApi>(dioClient);
}

void ScholarSyncTest::TearDown() {
    downloads.releaseAll();
    // Subject syncs still running after dispose() would resume on a service already gone.
    EXPECT_TRUE(testing_support::waitUntil([this] { return !sync->isBusy(); }));
    runTask(sync->dispose());
    ApiTest::TearDown();
}

client::ScholarSyncStore::Services ScholarSyncTest::services() const {
    return {sync, projects, client::ScholarSyncStore::defaultSubjectsLoader(subjectApi)};
}

client::ScholarSyncStore::BindingResolver ScholarSyncTest::resolver() const {
    const QString path = workspace.path();
    return [path]() -> QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding> {
        co_return agent_benches::ScholarBenchWorkspaceBinding::create(
            7, kProject, QStringLiteral("睡眠与情绪队列研究"), path);
    };
}

client::ScholarSyncStore::BindingResolver ScholarSyncTest::unselected() {
    return []() -> QCoro::Task<agent_benches::ScholarBenchWorkspaceBinding> {
        throw framework::StateError(QStringLiteral("scholar_bench.research_project_unselected"));
        co_return agent_benches::ScholarBenchWorkspaceBinding{};
    };
}

}  // namespace scholar_test
