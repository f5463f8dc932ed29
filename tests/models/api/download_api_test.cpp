#include "models/api/download_api.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "models/api/api_test_fixture.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_test::messageOf;
using testing_support::runTask;

constexpr qint64 kDay = 24 * 3600 * 1000;
constexpr qint64 kStart = 1'700'000'000'000;

class DownloadApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        api = std::make_shared<models::DownloadApi>(dioClient);
    }
    std::shared_ptr<models::DownloadApi> api;
};

TEST_F(DownloadApiTest, TheDownloadFunctionSendsFourKeysAndHandsBackTheEnvelopeText) {
    const models::SubjectDataDownload download = models::subjectDataDownload(api);
    const QString text = runTask(download(1001, kStart, kStart + kDay));
    EXPECT_EQ(lastBodyText("/workbench/downloadSubjectData"),
              QStringLiteral(R"({"subjectId":1001,"startTime":%1,"endTime":%2,"simple":null})")
                  .arg(kStart)
                  .arg(kStart + kDay));

    const Json envelope = framework::json::parse(text);
    EXPECT_EQ(envelope["code"], 200);
    const models::SubjectDownloadVO data = models::SubjectDownloadVO::fromJson(envelope["data"]);
    EXPECT_EQ(data.quizList.size(), 1);
    ASSERT_TRUE(data.heartList);
    EXPECT_EQ(data.heartList->size(), 24 * 60) << "one a minute inside the range";
    ASSERT_TRUE(data.sleepList);
    EXPECT_EQ(data.sleepList->first().perMinutesQuality().size(), 480);
    ASSERT_TRUE(data.bloodPressureList);
    EXPECT_EQ(data.bloodPressureList->size(), 4);
    EXPECT_GT(data.bloodPressureList->first().systolicBP, 0);
}

TEST_F(DownloadApiTest, TheLongRecordSubjectsAnswerTheirLastNinetyDaysForAnyRange) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case {
        qint64 subjectId;
        bool devices;
    };
    for (const Case c : {Case{5, true}, Case{7, false}}) {
        const Json envelope = framework::json::parse(
            runTask(api->downloadSubjectDataRaw({c.subjectId, 0, now + kDay})));
        const models::SubjectDownloadVO data =
            models::SubjectDownloadVO::fromJson(envelope["data"]);
        EXPECT_EQ(data.quizList.size(), 20) << c.subjectId;
        EXPECT_EQ(data.summaryList.size(), 20) << c.subjectId;
        ASSERT_EQ(data.heartList.has_value(), c.devices) << c.subjectId;
        if (!c.devices) continue;
        EXPECT_GE(data.heartList->front().recordTime, now - 90 * kDay - 60'000);
        EXPECT_LE(data.heartList->back().recordTime, now);
        EXPECT_GT(data.heartList->size(), 25'000);
        ASSERT_TRUE(data.bloodPressureList);
        for (const models::DwdDeviceBloodPressureData& bp : *data.bloodPressureList) {
            EXPECT_GT(bp.systolicBP, 0) << "either spelling reads";
        }
    }
}

TEST_F(DownloadApiTest, EnvelopeFailuresPassUnreadAndTransportFailuresAreReportedOnce) {
    server->injectFault("/workbench/downloadSubjectData",
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("导出失败")});
    const QString text = runTask(api->downloadSubjectDataRaw({5, kStart, kStart + kDay}));
    EXPECT_EQ(framework::json::parse(text)["errorMsg"], "导出失败") << "the caller checks it";

    server->injectFault("/workbench/downloadSubjectData", {.httpStatus = 503});
    failure(api->downloadSubjectDataRaw({5, kStart, kStart + kDay}));

    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    const Json foreign =
        framework::json::parse(runTask(api->downloadSubjectDataRaw({5, kStart, kStart + kDay})));
    EXPECT_EQ(foreign["code"], 406);
}

}  // namespace
