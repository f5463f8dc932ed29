#include "support/murn_chat_stand_in.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
namespace murnchat = testing_support::murnchat;

class MurnChatStandInTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        account = server->database().demoAccountId();
        token = server->database().issueToken(account);
    }
    Json post(const QString& apiPath, const Json& body) {
        return testing_support::runTask(postAsync(server->apiBaseUrl() + apiPath, body));
    }
    QCoro::Task<Json> postAsync(QString url, Json body) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("token", token.toUtf8());
        const QByteArray bytes = framework::json::dumpUtf8(body);
        QNetworkReply* sent = nam.post(request, bytes);
        std::unique_ptr<QNetworkReply> reply(co_await sent);
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }
    Json task() {
        return Json{{"userId", account}, {"text", "复查量表"}, {"product", 5}, {"source", "murn"}};
    }

    qint64 account = 0;
    QString token;
    QNetworkAccessManager nam;
};

TEST_F(MurnChatStandInTest, SeededSessionsCarryEveryDetailShape) {
    murnchat::seedSessions(*server, account, 7001, 7002, QStringLiteral("host"));
    const Json page = post("/user/queryUserSessionPage", Json{{"userId", account},
                                                              {"twinId", account},
                                                              {"tableType", 43},
                                                              {"current", 1},
                                                              {"size", 40},
                                                              {"keyId", 0}});
    QHash<QString, QString> details;
    for (const Json& s : page["data"]["result"])
        details.insert(QString::fromStdString(s["uuid"].get<std::string>()),
                       QString::fromStdString(s["detail"].get<std::string>()));
    EXPECT_EQ(
        details.value(murnchat::kOwnUuid),
        R"({"uuid":"murn-own-1","bizType":"murn","murnId":"7001","deviceId":"windows:host"})");
    EXPECT_TRUE(details.value(murnchat::kOtherMurnUuid).contains(R"("murnId":"7002")"));
    EXPECT_EQ(details.value(murnchat::kBizTypeOnlyUuid),
              R"({"uuid":"murn-biz-only","bizType":"murn"})");
    EXPECT_EQ(details.value(murnchat::kNeitherKeyUuid), R"({"uuid":"murn-legacy-1","product":0})");
    EXPECT_EQ(details.value(murnchat::kInvalidDetailUuid), "{not json");
    EXPECT_EQ(details.value(murnchat::kUuidOnlyUuid), R"({"uuid":"murn-uuid-only"})");
    EXPECT_TRUE(details.value(murnchat::kServerOnlyUuid).contains(R"("murnId":"7001")"));
}

TEST_F(MurnChatStandInTest, SavedBodiesAreReadBackWithTheirDetail) {
    post("/user/saveUserSession",
         Json{{"id", -1},
              {"userId", account},
              {"twinId", account},
              {"product", 0},
              {"uuid", "u1"},
              {"title", "t"},
              {"message", ""},
              {"model", ""},
              {"prompts", "[]"},
              {"tableType", 43},
              {"keyId", 7001},
              {"detail", R"({"uuid":"u1","bizType":"murn","murnId":"7001"})"}});
    const QList<murnchat::SavedSession> saved = murnchat::savedSessions(*server);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].uuid(), "u1");
    EXPECT_EQ(saved[0].keyId(), 7001);
    EXPECT_EQ(saved[0].tableType(), 43);
    EXPECT_EQ(saved[0].detail["murnId"], "7001");
}

TEST_F(MurnChatStandInTest, UserTasksAreStoredAndFailOrWaitOnRequest) {
    const Json created = post("/user/addUserTask", task());
    EXPECT_EQ(created["code"], 200);
    EXPECT_GT(created["data"]["id"].get<qint64>(), 0);
    EXPECT_EQ(created["data"]["productLine"], 5);
    EXPECT_FALSE(created["data"].contains("ownerId"));

    murnchat::failAddUserTask(*server);
    EXPECT_EQ(post("/user/addUserTask", task())["code"], 500);
    EXPECT_EQ(post("/user/addUserTask", task())["code"], 200) << "one failure only";

    murnchat::delayAddUserTask(*server, 300);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(post("/user/addUserTask", task())["code"], 200);
    EXPECT_GE(waited.elapsed(), 300);
    EXPECT_EQ(murnchat::postedUserTasks(*server).size(), 4);
}

}  // namespace
