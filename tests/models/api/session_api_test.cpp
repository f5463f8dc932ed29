#include "models/api/session_api.h"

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

models::SessionSaveRequest conversationSave(qint64 userId, const QString& uuid) {
    models::SessionSaveRequest r;
    r.uuid = uuid;
    r.title = QStringLiteral("随访");
    r.model = QStringLiteral("qwen-plus");
    r.prompts = QStringLiteral(R"([{"role":"user","content":"你好"}])");
    r.message = QStringLiteral("好的");
    r.keyId = 17;
    r.detail = QStringLiteral(R"({"a":1,"uuid":""})");
    r.userId = userId;
    return r;
}

TEST_F(SessionApiTest, SavesBySessionUuidWithTheBodyInItsOrderAndFindsItAgain) {
    const QString uuid = QStringLiteral("u/1 é");
    models::SessionSaveRequest save = conversationSave(store->userId(), uuid);
    const framework::Json saved = runTask(sessions->saveSession(save));
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["uuid"], uuid.toStdString());
    EXPECT_EQ(
        framework::json::dump(server->requestsTo("/user/saveUserSession").last().body),
        QStringLiteral(R"({"id":-1,"uuid":"u/1 é","title":"随访","model":"qwen-plus",)"
                       R"("tableType":43,"userId":%1,"twinId":-1,)"
                       R"("prompts":"[{\"role\":\"user\",\"content\":\"你好\"}]",)"
                       R"("message":"好的","keyId":17,"detail":"{\"a\":1,\"uuid\":\"u/1 é\"}",)"
                       R"("product":1})")
            .arg(store->userId()));

    const auto found = runTask(sessions->querySessionByUuid(store->userId(), -1, uuid));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, saved["id"].get<qint64>());
    EXPECT_EQ(found->keyId, 17);
    save.message = QStringLiteral("再见");
    runTask(sessions->saveSession(save));
    const auto replaced = runTask(sessions->querySessionByUuid(store->userId(), -1, uuid));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->id, found->id) << "stored by uuid";
    EXPECT_EQ(replaced->message, "再见");

    EXPECT_FALSE(runTask(sessions->querySessionByUuid(store->userId(), -1, "unknown")));
    loginAdmin();
    EXPECT_FALSE(runTask(sessions->querySessionByUuid(store->userId(), -1, uuid)))
        << "another account's";
}

TEST_F(SessionApiTest, SendsNothingWithoutAConversation) {
    for (const char* prompts :
         {"", "[]", R"([{"role":"system","content":"x"}])",
          R"([{"role":"user","content":"  "},{"role":"assistant"}])", "not json",
          R"({"role":"user","content":"x"})", R"([{"role":1,"content":"x"}])"}) {
        models::SessionSaveRequest save = conversationSave(store->userId(), "u-2");
        save.prompts = QString::fromUtf8(prompts);
        EXPECT_EQ(runTask(sessions->saveSession(save)), framework::Json::object()) << prompts;
    }
    EXPECT_TRUE(server->requestsTo("/user/saveUserSession").isEmpty());
}

TEST(SessionDetailTest, TheDetailIsAnObjectWithTheSessionUuid) {
    const struct {
        const char* detail;
        const char* expected;
    } cases[] = {
        {"", R"({"uuid":"u"})"},
        {"[1]", R"({"uuid":"u"})"},
        {"3", R"({"uuid":"u"})"},
        {"{broken", R"({"uuid":"u"})"},
        {R"({"uuid":"","k":1})", R"({"uuid":"u","k":1})"},
        {R"({"k":1,"uuid":null})", R"({"k":1,"uuid":"u"})"},
        {R"({"k":1})", R"({"k":1,"uuid":"u"})"},
        {R"({"uuid":"other"})", R"({"uuid":"other"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(models::SessionApi::normalizedDetail(QString::fromUtf8(c.detail), "u"),
                  QString::fromUtf8(c.expected))
            << c.detail;
    }
    EXPECT_THROW(models::SessionApi::normalizedDetail(R"({"uuid":5})", "u"),
                 framework::JsonTypeError);
}

TEST_F(SessionApiTest, FailuresOfTheSaveAreRaisedAndOfTheUuidLookupAnswerNone) {
    runTask(sessions->saveSession(conversationSave(store->userId(), "u-3")));
    dio->dio().options().receiveTimeout = std::chrono::milliseconds(200);
    const QString lookup = QStringLiteral("/user/queryUserSessionByUuid/") +
                           QString::number(store->userId()) + "/-1/u-3";
    const struct {
        const char* name;
        devserver::Fault fault;
        bool lookupToo;
    } faults[] = {
        {"503", {.httpStatus = 503}, true},
        {"500 without a message", {.envelopeCode = 500}, true},
        {"dropped", {.closeSocket = true, .times = 2}, true},  // a GET is sent again once
        {"too late", {.delayMs = 1500}, false},
    };
    for (const auto& f : faults) {
        if (f.lookupToo) {
            server->injectFault(lookup, f.fault);
            EXPECT_FALSE(runTask(sessions->querySessionByUuid(store->userId(), -1, "u-3")))
                << f.name;
        }
        server->injectFault("/user/saveUserSession", f.fault);
        EXPECT_ANY_THROW(runTask(sessions->saveSession(conversationSave(store->userId(), "u-3"))))
            << f.name;
    }
    // A fault that lets the first request through fails the second.
    server->injectFault("/user/saveUserSession", devserver::Fault{.httpStatus = 503, .after = 1});
    runTask(sessions->saveSession(conversationSave(store->userId(), "u-4")));
    EXPECT_ANY_THROW(runTask(sessions->saveSession(conversationSave(store->userId(), "u-5"))));
    EXPECT_TRUE(runTask(sessions->querySessionByUuid(store->userId(), -1, "u-4")));
}

}  // namespace
