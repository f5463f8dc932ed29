#include "widgets/api/hospital_api.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/core/clock.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "support/local_time_zone.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;

class HospitalApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<widgets::HospitalApi>(dioClient);
    }
    void TearDown() override {
        framework::Clock::setFixed(std::nullopt);
        NetworkTest::TearDown();
    }
    Json lastBody(const QString& path) const { return server->requestsTo(path).last().body; }
    qsizetype sentTo(const QString& path) const { return server->requestsTo(path).size(); }
    std::shared_ptr<widgets::HospitalApi> api;
};

TEST_F(HospitalApiTest, WindowQueriesSendNullBoundsAndKeepTheServerOrder) {
    const auto tests = runTask(api->queryOraPatientTestsSimple("P0001", "N0001"));
    ASSERT_EQ(tests.size(), 1);
    EXPECT_EQ(framework::json::dump(lastBody("/workbench/queryOraPatientTestsSimple")),
              R"({"patIdNo":"P0001","patIndex":"N0001","startTime":null,"endTime":null})");
    runTask(api->queryOraPatientVisitsSimple("P0001", "N0001", 10, 20));
    EXPECT_EQ(framework::json::dump(lastBody("/workbench/queryOraPatientVisitsSimple")),
              R"({"patIdNo":"P0001","patIndex":"N0001","startTime":10,"endTime":20})");
    EXPECT_TRUE(runTask(api->queryOraPatientOrdersSimple("P0009", "")).isEmpty());

    server->injectFault("/workbench/queryOraPatientExamsSimple", {.nullData = true});
    EXPECT_ANY_THROW(runTask(api->queryOraPatientExamsSimple("P0001", "N0001")));
    server->injectFault("/workbench/queryOraPatientExamsSimple",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{}})")});
    EXPECT_THROW(runTask(api->queryOraPatientExamsSimple("P0001", "N0001")),
                 framework::JsonTypeError);
}

TEST_F(HospitalApiTest, SingleRecordsEncodeTheirPathSegment) {
    EXPECT_EQ(runTask(api->queryOraPatientProcess(21)).id, 21);
    EXPECT_EQ(sentTo("/workbench/queryOraPatientProcess/21"), 1);

    const auto record = runTask(api->queryOutPatientRecord(Json("OR-7")));
    EXPECT_EQ(record.id, Json("OR-7"));
    // A mirrored id that climbs out of its path stays one segment, and is refused by id.
    EXPECT_THROW(runTask(api->queryOutPatientRecord(Json("../../user/getOssFilePath"))),
                 framework::DriskDioException);
    EXPECT_EQ(sentTo("/user/getOssFilePath"), 0);
    EXPECT_EQ(sentTo("/workbench/queryOutPatientRecord/../../user/getOssFilePath"), 1)
        << "one segment, answered by the record endpoint";

    for (const Json& bad : {Json(1.5), Json(nullptr), Json::array(), Json(true)}) {
        EXPECT_THROW(runTask(api->queryOutPatientRecord(bad)), framework::JsonTypeError)
            << bad.dump();
    }
    EXPECT_EQ(sentTo("/workbench/queryOutPatientRecord/OR-7"), 1) << "no request for a bad id";

    EXPECT_EQ(runTask(api->queryOraPatientProfile(101)).patIdNo, "P0001");
    const auto depts = runTask(api->queryDeptListByType(2));
    ASSERT_EQ(depts.size(), 3);
    EXPECT_EQ(depts[0].name, "心身一科");
    EXPECT_EQ(depts[2].code, "0") << "the own-patients entry";
    EXPECT_EQ(sentTo("/workbench/queryDeptListByType/2"), 1);
}

TEST_F(HospitalApiTest, TestDetailShortcutsItsEmptyIds) {
    for (const QString& none : {QString(), QStringLiteral("-1")}) {
        EXPECT_EQ(runTask(api->queryOraPatientTestDetail(none)), QString());
    }
    EXPECT_EQ(sentTo("/workbench/queryOraPatientTestDetail/-1"), 0);
    EXPECT_EQ(sentTo("/workbench/queryOraPatientTestDetail"), 0);
    EXPECT_TRUE(runTask(api->queryOraPatientTestDetail("LAB-99")).startsWith("血常规"));
}

TEST_F(HospitalApiTest, ProfileCallsSendAnEmptyVisitNumber) {
    runTask(api->queryOraPatientProfileSimple("C101", "IDX101"));
    EXPECT_EQ(framework::json::dump(lastBody("/workbench/queryOraPatientProfileSimple")),
              R"({"patIdNo":"C101","patIndex":"IDX101","visitNo":"","startTime":null,)"
              R"("endTime":null})");
    EXPECT_EQ(runTask(api->switchCreateUserProfile("P0001", "N0001")).id, 101);
    EXPECT_EQ(framework::json::dump(lastBody("/workbench/switchCreateUserClinical")),
              R"({"patIdNo":"P0001","patIndex":"N0001","visitNo":""})");
}

TEST_F(HospitalApiTest, PagesLeaveAnEmptyKeywordOut) {
    const auto page = runTask(api->queryOraPatientPage(1, 20, "-1", "是", ""));
    EXPECT_EQ(page.total(), 5) << "the in-hospital patients";
    EXPECT_EQ(framework::json::dump(lastBody("/workbench/queryOraPatientPage")),
              R"({"current":1,"size":20,"deptCode":"-1","isInhosp":"是","isSelectDiagnosis":true,)"
              R"("isSelectAiData":false})");
    runTask(api->queryOraPatientPage(1, 20, "-1", "否", " "));
    EXPECT_EQ(lastBody("/workbench/queryOraPatientPage")["keyword"], " ");
}

TEST_F(HospitalApiTest, OutPatientWindowDefaultsToAYearBackUntilTomorrowNight) {
    testing_support::LocalTimeZone zone("Asia/Shanghai");
    const auto local = [](int y, int m, int d, int h = 0, int min = 0, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s)).toMSecsSinceEpoch();
    };
    framework::Clock::setFixed(QDateTime(QDate(2024, 2, 29), QTime(15, 30)));
    const struct {
        std::optional<qint64> start;
        std::optional<qint64> end;
        qint64 sentStart;
        qint64 sentEnd;
    } cases[] = {
        {std::nullopt, std::nullopt, local(2023, 3, 1), local(2024, 3, 1, 23, 59, 59)},
        {std::nullopt, 5, local(2023, 3, 1), local(2024, 3, 1, 23, 59, 59)},
        {100, std::nullopt, 100, local(2024, 2, 29, 15, 30)},
        {100, 200, 100, 200},
    };
    for (const auto& c : cases) {
        runTask(api->queryOutPatientPage(1, 20, "-1", "", c.start, c.end));
        const Json body = lastBody("/workbench/queryOutPatientPage");
        EXPECT_EQ(body["startTime"], c.sentStart);
        EXPECT_EQ(body["endTime"], c.sentEnd);
        EXPECT_FALSE(body.contains("keyword"));
        EXPECT_EQ(body["visitType"], 2);
    }
}

}  // namespace
