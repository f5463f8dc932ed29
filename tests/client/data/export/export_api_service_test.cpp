#include "client/data/export/export_api_service.h"

#include <gtest/gtest.h>

#include "devserver/dev_database.h"
#include "models/api/export_api.h"
#include "models/api/mirror_api.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class ExportApiServiceTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        demo = server->database().demoAccountId();
        service = std::make_unique<client::ExportApiService>(
            std::make_shared<models::ExportApi>(dioClient),
            std::make_shared<models::MirrorApi>(dioClient));
    }
    QString lastBody(const char* path) const {
        return framework::json::dump(server->requestsTo(QLatin1String(path)).last().body);
    }
    qint64 demo = -1;
    std::unique_ptr<client::ExportApiService> service;
};

TEST_F(ExportApiServiceTest, OneSubjectAsksForItsResultsAndSummariesTogether) {
    const auto data = runTask(service->fetchMultiSourceData(5, demo, {12}, {3}, 1000, 2000));
    EXPECT_EQ(data.twinId, 5);
    EXPECT_EQ(data.userId, demo);
    ASSERT_EQ(data.quizList.size(), 1);
    ASSERT_EQ(data.summaryList.size(), 1);
    EXPECT_EQ(data.nickname, "张晓明") << "the name the records carry";
    EXPECT_EQ(lastBody("/user/queryUserQuizList"),
              QStringLiteral(R"({"userId":%1,"twinId":5,"product":1,"jsonIds":[12],)"
                             R"("startTime":1000,"endTime":2000})")
                  .arg(demo));
    EXPECT_EQ(lastBody("/user/queryUserFormList"),
              QStringLiteral(R"({"userId":%1,"twinId":5,"product":1,"jsonIds":[3],)"
                             R"("startTime":1000,"endTime":2000})")
                  .arg(demo));
}

TEST_F(ExportApiServiceTest, OneSubjectFailsWhenAnAnswerIsLost) {
    server->injectFault("/user/queryUserFormList", {.envelopeCode = 500, .errorMsg = "坏了"});
    try {
        runTask(service->fetchMultiSourceData(5, demo, {12}, {3}, 1, 2));
        FAIL() << "a lost answer must not read as a subject without data";
    } catch (const client::ExportFetchError& e) {
        EXPECT_TRUE(e.message().startsWith("获取多源数据失败: ")) << e.message().toStdString();
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Exception: 获取多源数据失败: "));
    }
}

TEST_F(ExportApiServiceTest, BatchWalksSubjectIdsWhenRecordsCarryThem) {
    const auto data = runTask(service->fetchBatchMultiSourceData({5, 6}, {demo}, {12}, {3}, 1, 2));
    EXPECT_EQ(lastBody("/user/queryGroupQuizList"),
              QStringLiteral(R"({"userIds":[%1],"twinIds":[5,6],"product":1,"jsonIds":[12],)"
                             R"("startTime":1,"endTime":2})")
                  .arg(demo));
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[0].twinId, 5);
    EXPECT_EQ(data[0].userId, demo);
    EXPECT_EQ(data[1].twinId, 6);
    EXPECT_EQ(data[1].userId, -1);
    EXPECT_EQ(data[1].quizList.size(), 1);
}

TEST_F(ExportApiServiceTest, BatchWithoutIdsSendsNothingAndWalksUserIds) {
    const auto data =
        runTask(service->fetchBatchMultiSourceData({5, 6}, {demo, demo}, {}, {}, 1, 2));
    EXPECT_TRUE(server->requestsTo("/user/queryGroupQuizList").isEmpty());
    EXPECT_TRUE(server->requestsTo("/user/queryGroupFormList").isEmpty());
    ASSERT_EQ(data.size(), 2) << "duplicates give duplicate entries";
    EXPECT_EQ(data[0].twinId, -1);
    EXPECT_EQ(data[0].nickname, QStringLiteral("被试%1").arg(demo));
    EXPECT_TRUE(data[0].code.isEmpty());
    EXPECT_TRUE(runTask(service->fetchBatchMultiSourceData({5}, {}, {}, {}, 1, 2)).isEmpty());
}

TEST_F(ExportApiServiceTest, ProfilesAreAskedPerKeyedPairAndAppliedInOrder) {
    const QList<models::PatientIndexNoPair> pairs = {
        {QStringLiteral(""), QStringLiteral("")},            // no key: no request
        {QStringLiteral("IDX101"), QStringLiteral("C101")},  // two entries
        {QStringLiteral("IDX404"), QStringLiteral("C404")},  // refused: skipped
        {QStringLiteral(""), QStringLiteral("C102")},
        {QStringLiteral(""), QStringLiteral("C999")},  // refused: skipped
        {QStringLiteral(""), QStringLiteral("C103")},
    };
    const auto fetched = runTask(service->fetchBatchPatientProfiles(pairs));
    const auto& profiles = fetched.byIdNo;
    EXPECT_EQ(server->requestsTo("/workbench/queryOraPatientProfileSimple").size(), 5);
    EXPECT_EQ(fetched.failedPairs, 2);
    EXPECT_EQ(fetched.loadedPairs, 3);
    EXPECT_EQ(profiles.size(), 3);
    EXPECT_EQ(fetched.byIndex.size(), 1);
    EXPECT_EQ(fetched.byIndex.value("IDX101").patientName, "张晓明");
    EXPECT_FALSE(profiles.contains("IDX101")) << "an index is no patient number";
    EXPECT_EQ(profiles.value("C101").patientName, "张晓明");
    EXPECT_EQ(profiles.value("C102").patientName, "赵敏");
    EXPECT_EQ(profiles.value("C103").patientName, "孙浩");
    EXPECT_FALSE(profiles.contains("C404"));
}

TEST_F(ExportApiServiceTest, ListFetchesSendTheirBodiesAndPrefixTheirFailures) {
    const auto devices = runTask(service->fetchBatchDeviceHealthData({1}, 10, 20, {demo}));
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].userId, demo);
    EXPECT_EQ(lastBody("/user/queryMultiDeviceHealthTableRows"),
              QStringLiteral(R"({"userIds":[%1],"startTime":10,"endTime":20,"dataTypes":[1]})")
                  .arg(demo));
    const auto patients = runTask(
        service->fetchBatchPatientData({2}, 10, 20, {{QStringLiteral("I"), QStringLiteral("N")}}));
    ASSERT_EQ(patients.size(), 1);
    EXPECT_EQ(patients[0].patIdNo, "N");
    EXPECT_EQ(lastBody("/workbench/queryOraPatientsTableRows"),
              R"({"pair":[{"patIndex":"I","patIdNo":"N"}],"startTime":10,"endTime":20,)"
              R"("dataTypes":[2],"format":null})");
    EXPECT_TRUE(runTask(service->fetchBatchDeviceHealthData({1}, 1, 2, {})).isEmpty());
    EXPECT_TRUE(runTask(service->fetchQuizMetadata({})).isEmpty());
    EXPECT_TRUE(server->requestsTo("/user/queryQuizMetadataList").isEmpty());

    const std::pair<const char*, std::function<QCoro::Task<>()>> failing[] = {
        {"查询问卷元数据失败: ",
         [this]() -> QCoro::Task<> {
             auto t = service->fetchQuizMetadata({1});
             co_await std::move(t);
         }},
        {"查询表单元数据失败: ",
         [this]() -> QCoro::Task<> {
             auto t = service->fetchFormMetadata({1});
             co_await std::move(t);
         }},
        {"获取设备健康元数据失败: ",
         [this]() -> QCoro::Task<> {
             auto t = service->fetchDeviceHealthMetadata();
             co_await std::move(t);
         }},
        {"获取患者元数据失败: ",
         [this]() -> QCoro::Task<> {
             auto t = service->fetchPatientMetadata();
             co_await std::move(t);
         }},
    };
    for (const char* path :
         {"/user/queryQuizMetadataList", "/user/queryFormMetadataList",
          "/user/queryDeviceHealthMetadata", "/workbench/queryOraPatientMetadata"}) {
        server->injectFault(path, {.envelopeCode = 500, .errorMsg = "坏了"});
    }
    for (const auto& [prefix, call] : failing) {
        try {
            runTask(call());
            ADD_FAILURE() << prefix;
        } catch (const client::ExportFetchError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(prefix)))
                << e.message().toStdString();
        }
    }
}

TEST_F(ExportApiServiceTest, TheStandInRefusesAnAccountWithoutTheExportRight) {
    loginAs(server->settings().expertPhone, server->settings().expertPassword);
    EXPECT_THROW(runTask(service->fetchQuizMetadata({12})), client::ExportFetchError);
    EXPECT_THROW(runTask(service->fetchBatchMultiSourceData({5, 6}, {}, {12}, {}, 1, 2)),
                 client::ExportFetchError);
}

}  // namespace
