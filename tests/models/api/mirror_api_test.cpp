#include "models/api/mirror_api.h"

#include <gtest/gtest.h>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class MirrorApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::MirrorApi>(dioClient);
    }
    QString lastBody() const {
        return framework::json::dump(
            server->requestsTo("/workbench/queryOraPatientProfileSimple").last().body);
    }
    int logEntries() const {
        const QString& logs = appStore->logs();
        return int(logs.count(QStringLiteral("] ----- \n DioError")) +
                   logs.count(QStringLiteral("] ----- \n TypeError: ")));
    }
    std::shared_ptr<models::MirrorApi> api;
};

TEST_F(MirrorApiTest, LooksUpAProfileWithItsExactBody) {
    const models::OraPatientProfile full =
        runTask(api->queryOraPatientProfileSimple("C101", "IDX101"));
    EXPECT_EQ(full.patientName, "张晓明");
    EXPECT_EQ(full.bedNo, "12");
    EXPECT_EQ(lastBody(), R"({"patIdNo":"C101","patIndex":"IDX101","visitNo":""})");

    const models::OraPatientProfile bare = runTask(api->queryOraPatientProfileSimple("C103", ""));
    EXPECT_EQ(bare.patientName, "孙浩");
    EXPECT_FALSE(bare.birthDate);
    EXPECT_EQ(lastBody(), R"({"patIdNo":"C103","patIndex":"","visitNo":""})");
}

TEST_F(MirrorApiTest, FailuresAreReportedOnceAndReachTheCaller) {
    const struct {
        const char* what;
        const char* patIdNo;
        std::optional<QByteArray> reply;
        bool refusedByTheHttpLayer;
    } cases[] = {
        {"a profile without its patient name", "C109", std::nullopt, false},
        {"a reply whose data is null", "C101",
         QByteArray(R"({"code":200,"errorMsg":null,"data":null})"), true},
        {"a reply whose data is a list", "C101",
         QByteArray(R"({"code":200,"errorMsg":null,"data":[]})"), false},
    };
    for (const auto& c : cases) {
        if (c.reply) {
            server->injectFault("/workbench/queryOraPatientProfileSimple", {.body = *c.reply});
        }
        const int before = logEntries();
        if (c.refusedByTheHttpLayer) {
            EXPECT_THROW(runTask(api->queryOraPatientProfileSimple(c.patIdNo, "")),
                         framework::DriskDioException)
                << c.what;
        } else {
            EXPECT_THROW(runTask(api->queryOraPatientProfileSimple(c.patIdNo, "")),
                         framework::JsonTypeError)
                << c.what;
        }
        EXPECT_EQ(logEntries(), before + 1) << c.what;
    }
    EXPECT_THROW(runTask(api->queryOraPatientProfileSimple("C201", "")),
                 framework::DriskDioException)
        << "another account's patient";
    EXPECT_THROW(runTask(api->queryOraPatientProfileSimple("C101", "IDX999")),
                 framework::DriskDioException)
        << "an index that is not the patient's";
}

}  // namespace
