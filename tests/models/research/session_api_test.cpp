#include "models/research/session_api.h"

#include <gtest/gtest.h>

#include "devserver/http_types.h"
#include "support/auth_store_fixture.h"
#include "support/print_to.h"

namespace {

using testing_support::runTask;

// The session client of a signed-in demo account against the stand-in.
class SessionApiTest : public testing_support::AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        sessions = std::make_shared<models::SessionApi>(dio);
    }

    framework::PageResult<models::UserSession> page(int current) {
        return runTask(sessions->querySessionPage(store->userId(), -1, current, 43));
    }

    std::shared_ptr<models::SessionApi> sessions;
};

TEST_F(SessionApiTest, PagesOnlyTheSignedInAccountsSessionsNewestFirst) {
    const auto first = page(1);
    ASSERT_TRUE(first.result);
    EXPECT_EQ(first.result->size(), 20);
    EXPECT_TRUE(first.hasMore());
    const auto second = page(2);
    EXPECT_FALSE(second.hasMore());
    QList<models::UserSession> all =
        *first.result + second.result.value_or(QList<models::UserSession>{});
    for (qsizetype i = 1; i < all.size(); ++i) {
        EXPECT_GE(all[i - 1].createTime, all[i].createTime);
    }
    for (const auto& s : all) {
        EXPECT_EQ(s.userId, store->userId());
        EXPECT_EQ(s.tableType, 43);
    }
    const auto requests = server->requestsTo(QStringLiteral("/user/queryUserSessionPage"));
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().body,
              framework::json::parse(
                  QStringLiteral(R"({"userId":%1,"twinId":-1,"tableType":43,"current":2,)"
                                 R"("size":20,"keyId":0})")
                      .arg(store->userId())));

    // Another user id in the body lists the same account's sessions.
    const auto other = runTask(sessions->querySessionPage(store->userId() + 100, -1, 1, 43));
    EXPECT_EQ(other.result, first.result);
}

TEST_F(SessionApiTest, FetchesASessionByIdAndAnswersNoneForAnUnknownOrForeignOne) {
    const models::UserSession listed = page(1).result->first();
    const auto fetched = runTask(sessions->querySessionById(listed.id));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(*fetched, listed);
    EXPECT_EQ(
        server->requestsTo(QStringLiteral("/user/queryUserSession/") + QString::number(listed.id))
            .last()
            .method,
        "GET");

    EXPECT_FALSE(runTask(sessions->querySessionById(999999)));
    loginAdmin();
    EXPECT_FALSE(runTask(sessions->querySessionById(listed.id))) << "another account's";
}

TEST_F(SessionApiTest, AFailedFetchIsReportedAndAnswersNone) {
    const qint64 id = page(1).result->first().id;
    const QString path = QStringLiteral("/user/queryUserSession/") + QString::number(id);
    for (const devserver::Fault& fault :
         {devserver::Fault{.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")},
          devserver::Fault{.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})")}}) {
        server->injectFault(path, fault);
        EXPECT_FALSE(runTask(sessions->querySessionById(id)));
    }
}

TEST_F(SessionApiTest, DeletesOnlyWhenTheReplySaysSuccess) {
    const qint64 id = page(1).result->first().id;
    const QString path = QStringLiteral("/user/deleteUserSession/") + QString::number(id);
    const struct {
        const char* name;
        devserver::Fault fault;
    } refusals[] = {
        {"no success key", {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":true})")}},
        {"success null",
         {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":true,"success":null})")}},
        {"an error envelope", {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")}},
        {"no answer", {.httpStatus = 502}},
    };
    for (const auto& refusal : refusals) {
        server->injectFault(path, refusal.fault);
        EXPECT_FALSE(runTask(sessions->deleteSessionById(id))) << refusal.name;
    }
    EXPECT_TRUE(runTask(sessions->querySessionById(id))) << "still there";

    EXPECT_TRUE(runTask(sessions->deleteSessionById(id)));
    EXPECT_FALSE(runTask(sessions->querySessionById(id)));
    EXPECT_FALSE(runTask(sessions->deleteSessionById(id))) << "already gone";
    EXPECT_EQ(server->requestsTo(path).last().method, "GET");
}

}  // namespace
