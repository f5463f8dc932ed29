#include "models/api/device_api.h"

#include <gtest/gtest.h>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class DeviceApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::DeviceApi>(dioClient);
    }
    std::shared_ptr<models::DeviceApi> api;
};

TEST_F(DeviceApiTest, UploadsPostTheRecordTextToThePathOfTheDevice) {
    const QList<models::DwdDeviceTemperatureData> records{
        {.deviceId = 1, .recordTime = 10, .temperature = 36.5}};
    EXPECT_EQ(runTask(api->reportTemperatureRecord(models::DeviceApi::encodeRecords(records), 1)),
              "Success");
    EXPECT_EQ(runTask(api->reportSpo2Record("[]", 1)), "Success") << "an empty list still goes";
    EXPECT_EQ(
        framework::json::dump(server->requestsTo("/user/reportDeviceTemperature/1").first().body),
        R"([{"deviceId":1,"recordTime":10,"temperature":36.5,"bodyTemperature":0.0,)"
        R"("ambientTemperature":0.0,"update":false}])");
    EXPECT_EQ(server->requestsTo("/user/reportDeviceBloodOxygen/1").size(), 1);

    EXPECT_EQ(runTask(api->reportDeviceTransferTime(1, 7, 99, 12)), "Success");
    EXPECT_EQ(framework::json::dump(server->requestsTo("/user/reportTransferTime").first().body),
              R"({"userId":7,"deviceId":1,"recordTime":99,"dataType":12})");
    EXPECT_EQ(runTask(api->queryDeviceInfo(1)).transferTime, 99);

    server->injectFault("/user/reportDeviceHrv/1", {.httpStatus = 500});
    EXPECT_THROW(runTask(api->reportHRV("[]", 1)), framework::DriskDioException);
}

TEST_F(DeviceApiTest, OssTokenIsReadFromTheTextInDataAndNullDataGivesNone) {
    const auto credentials = runTask(api->getOssToken());
    ASSERT_TRUE(credentials);
    EXPECT_FALSE(credentials->accessKeyId.isEmpty());

    server->injectFault("/item/oss/getOssToken", {.nullData = true});
    EXPECT_FALSE(runTask(api->getOssToken()));

    server->injectFault(
        "/item/oss/getOssToken",
        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"accessKeyId":"x"}})")});
    EXPECT_THROW(runTask(api->getOssToken()), framework::JsonTypeError) << "an object, not a text";
}

TEST_F(DeviceApiTest, DeviceRecordsHistoryAndPagesOfTheTenant) {
    const models::DeviceInfo ring = runTask(api->queryDeviceInfo(1));
    EXPECT_EQ(ring.name, "演示戒指");
    EXPECT_EQ(ring.macAddress, "02:00:00:00:00:01");
    EXPECT_THROW(runTask(api->queryDeviceInfo(99)), framework::DriskDioException);

    const auto page = runTask(api->queryDevicePage(1, 1));
    ASSERT_TRUE(page.result);
    EXPECT_EQ(page.result->size(), 7) << "the demo ring and six seeded ones";
    EXPECT_EQ(framework::json::dump(server->requestsTo("/user/queryDevicePage").first().body),
              R"({"current":1,"size":16,"productLine":1,"type":1,"merchant":"","keyword":""})");

    const qint64 demo = server->database().demoAccountId();
    EXPECT_EQ(runTask(api->queryDeviceHistory(demo)).size(), 2);
    EXPECT_TRUE(runTask(api->queryDeviceHistory(demo + 1000)).isEmpty());

    server->injectFault("/user/queryDeviceInfo/1",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"id":1}})")});
    EXPECT_THROW(runTask(api->queryDeviceInfo(1)), framework::JsonTypeError);
}

TEST_F(DeviceApiTest, ResetAndEditsAreCheckedByTheServer) {
    EXPECT_THROW(runTask(api->resetDevice(1)), framework::DriskDioException)
        << "the demo account is not an advanced one";
    EXPECT_THROW(runTask(api->updateDeviceInfo(R"({"id":99,"name":"x"})")),
                 framework::DriskDioException);
    EXPECT_EQ(runTask(api->updateDeviceInfo(R"({"id":1,"remark":"左手"})")).remark, "左手");
    const auto added = runTask(api->addDeviceInfo(
        R"({"type":1,"subType":1,"userKey":"","relationId":-1,"twinId":-1,"name":"新戒指",)"
        R"("macName":"R2","macAddress":"02:00:00:00:00:09","merchant":"demo","remark":"",)"
        R"("status":1,"batteryLevel":0,"productLine":1})"));
    EXPECT_EQ(added.macAddress, "02:00:00:00:00:09");
    EXPECT_EQ(runTask(api->queryDeviceInfo(added.id)).name, "新戒指");
}

TEST_F(DeviceApiTest, MergedDataSendsItsWindowsAndReadsThePagesBack) {
    runTask(api->reportHRV(R"([{"deviceId":1,"recordTime":500,"hrv":40,"vascularAging":1,)"
                           R"("stress":2,"highBloodPressure":120,"lowBloodPressure":80,)"
                           R"("heartRate":70,"update":false}])",
                           1));
    const models::DeviceMergeData data =
        runTask(api->queryDeviceMergeData(7, 100, 900, 1, 2, 3, 4, 1));
    ASSERT_TRUE(data.hrvPage && data.hrvPage->result);
    EXPECT_EQ(data.hrvPage->result->first().hrv, 40);
    EXPECT_FALSE(data.stat7StressPage) << "a missing page stays absent";
    EXPECT_EQ(framework::json::dump(server->requestsTo("/user/queryDeviceMergeData").first().body),
              R"({"userId":7,"current":1,"size":10000,"startTime":100,"endTime":900,)"
              R"("startTime7":1,"endTime7":2,"startTime14":3,"endTime14":4,"deviceId":1,)"
              R"("minTime":-1,"maxTime":-1})");

    runTask(api->queryDeviceMergeData(7, 100, 900, 1, 2, 3, 4, std::nullopt, std::nullopt, 50));
    const auto body = server->requestsTo("/user/queryDeviceMergeData").last().body;
    EXPECT_TRUE(body["deviceId"].is_null());
    EXPECT_EQ(body["minTime"], -1);
    EXPECT_EQ(body["maxTime"], 50);

    // The records are decoded away from the caller's thread; a page that does not decode still
    // fails the call with the decoder's error.
    server->injectFault(
        "/user/queryDeviceMergeData",
        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"hrvPage":5}})")});
    EXPECT_THROW(runTask(api->queryDeviceMergeData(7, 100, 900, 1, 2, 3, 4, 1)),
                 framework::JsonTypeError);

    const auto detail = runTask(api->queryMergeDetailData(7, 1, 100, 900));
    ASSERT_TRUE(detail.hrvList);
    EXPECT_EQ(detail.hrvList->size(), 1);
    EXPECT_EQ(
        framework::json::dump(server->requestsTo("/user/queryDeviceMergeDataDetail").first().body),
        R"({"userId":7,"deviceId":1,"startTime":100,"endTime":900,"minTime":-1,)"
        R"("maxTime":-1,"typeList":[1,2,3,4,5,6,7]})");
}

TEST_F(DeviceApiTest, TheNightsStatisticsCountEveryStageCodeAsOneMinuteOfItsStage) {
    // Nights long before the seeded month, each alone in its period.
    const qint64 day = 86'400'000;
    const struct {
        const char* codes;
        qint64 unit;
        qint64 deep, light, rem, awake;
    } cases[] = {
        {"1,1,2,3,5,5,4,0,x", 1, 2, 1, 1, 2},  // 4, 0 and a non-code are no stage
        {"5,5,5,2", 1, 0, 1, 0, 3},
        {"1,2,2", 5, 1, 2, 0, 0},  // a ring's five-minute record still holds a code a minute
    };
    qint64 night = 1'000 * day;
    for (const auto& c : cases) {
        night += 2 * day;
        const QList<models::DwdDeviceSleepData> records{{.deviceId = 1,
                                                         .recordTime = night,
                                                         .arraySleepQuality = c.codes,
                                                         .sleepUnitLength = c.unit}};
        runTask(api->reportSleep(models::DeviceApi::encodeRecords(records), 1));
        const models::DeviceMergeData data =
            runTask(api->queryDeviceMergeData(7, night, night, night - day, night + day, 0, 0, 1));
        ASSERT_TRUE(data.stat7SleepPage && data.stat7SleepPage->result) << c.codes;
        ASSERT_EQ(data.stat7SleepPage->result->size(), 1) << c.codes;
        const models::StatSleep& s = data.stat7SleepPage->result->first();
        EXPECT_EQ(s.deepSleep, c.deep) << c.codes;
        EXPECT_EQ(s.lightSleep, c.light) << c.codes;
        EXPECT_EQ(s.rapidEyeMove, c.rem) << c.codes;
        EXPECT_EQ(s.awake, c.awake) << c.codes;
    }
}

}  // namespace
