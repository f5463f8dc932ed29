#include "client/features/scholar/research_bench_registration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "agent_benches/scholar/sync/scholar_subject_sync_service.h"
#include "framework/platform/service_locator.h"
#include "models/api/download_api.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class ResearchBenchRegistrationTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        auto& locator = framework::getIt();
        locator.registerSingleton(std::make_shared<models::DownloadApi>(dioClient));
        for (const client::StartupStep& step : client::researchBenchRegistration().startup) {
            runTask(step.run(locator));
        }
    }
    void TearDown() override {
        auto& locator = framework::getIt();
        locator.unregister<agent_benches::ScholarSubjectSyncService>();
        locator.unregister<models::DownloadApi>();
        NetworkTest::TearDown();
    }
    agent_benches::SubjectSyncItem syncSubjectFive(const QString& jobId) {
        const auto service = framework::getIt().get<agent_benches::ScholarSubjectSyncService>();
        const agent_benches::SubjectSyncJobResult result = runTask(
            service->sync(jobId, 42, _dir.path(), {{5, 2, "S5", "受试者", "组"}}), kSyncLimit);
        return result.snapshot.items.value(0);
    }

    // Ninety days of one subject written with their syncs: a sanitized run on a loaded machine
    // takes longer than the default limit.
    static constexpr std::chrono::seconds kSyncLimit{90};
    QTemporaryDir _dir;
};

TEST_F(ResearchBenchRegistrationTest, TheServiceDownloadsThroughTheBackendIntoBatches) {
    const agent_benches::SubjectSyncItem item = syncSubjectFive("scholar-sync-1");
    EXPECT_EQ(item.phase, agent_benches::SubjectSyncPhase::synced) << item.message.toStdString();
    const QList<devserver::RecordedRequest> sent =
        server->requestsTo("/workbench/downloadSubjectData");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body["subjectId"], 5);
    EXPECT_EQ(sent[0].body["startTime"], 0);
    EXPECT_TRUE(sent[0].body.contains("simple") && sent[0].body["simple"].is_null());
    EXPECT_FALSE(QDir(_dir.filePath("row/2_组/5_受试者"))
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                     .isEmpty());
}

TEST_F(ResearchBenchRegistrationTest, ARefusedTokenInTheEnvelopeIsRefreshedAndRetriedOnce) {
    server->injectFault("/workbench/downloadSubjectData", {.envelopeCode = 401});
    const agent_benches::SubjectSyncItem item = syncSubjectFive("scholar-sync-2");
    EXPECT_EQ(item.phase, agent_benches::SubjectSyncPhase::synced) << item.message.toStdString();
    EXPECT_EQ(server->requestsTo("/workbench/downloadSubjectData").size(), 2);
    EXPECT_TRUE(eventsNamed(QStringLiteral("tokenExpired")).isEmpty());
}

}  // namespace
