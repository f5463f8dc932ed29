#include "models/api/profile_api.h"

#include <gtest/gtest.h>

#include "framework/data/network/drisk_dio_exception.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

class ProfileApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::ProfileApi>(dioClient);
    }
    std::shared_ptr<models::ProfileApi> api;
};

TEST_F(ProfileApiTest, PagesTheClinicianOwnPatientsWithTheBodyInOrder) {
    const auto page = runTask(api->queryMyPatient(-1, -1, 1, 2));
    ASSERT_TRUE(page.result);
    EXPECT_EQ(page.result->size(), 2);
    EXPECT_EQ(page.total(), 3);
    EXPECT_EQ(page.result->first().name, "张晓明");
    EXPECT_EQ(framework::json::dump(server->requestsTo("/workbench/queryMyPatient").last().body),
              R"({"current":1,"size":2,"clinicalId":-1,"doctorId":-1,"groupId":-1,)"
              R"("projectId":-1,"token":"","stars":-1,"keyword":""})");
    EXPECT_EQ(runTask(api->queryMyPatient(102, -1, 1, 20)).result->first().stars, 4.5);
}

TEST_F(ProfileApiTest, AnotherAccountsPatientAndEnvelopeFailuresReachTheCaller) {
    EXPECT_THROW(runTask(api->queryMyPatient(201, -1, 1, 20)), framework::DriskDioException);
    server->injectFault(
        "/workbench/queryMyPatient",
        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{"result":[]}})")});
    EXPECT_THROW(runTask(api->queryMyPatient(-1, -1, 1, 20)), framework::JsonTypeError)
        << "a page without its paging";
    server->injectFault("/workbench/queryMyPatient", {.httpStatus = 500});
    EXPECT_THROW(runTask(api->queryMyPatient(-1, -1, 1, 20)), framework::DriskDioException);
}

}  // namespace
