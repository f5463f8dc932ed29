#include "devserver/endpoints/session_endpoints.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class SessionEndpointsTest : public testing_support::DevServerTest {
protected:
    // The reply envelope of a request with the demo account's token; a body makes it a POST.
    Json send(const QString& apiPath, const std::optional<Json>& body = std::nullopt) {
        return testing_support::runTask(sendAsync(server->apiBaseUrl() + apiPath, body));
    }

    QCoro::Task<Json> sendAsync(QString url, std::optional<Json> body) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("token", token.toUtf8());
        // Named locals: g++ 12 destroys temporaries inside a co_await expression twice.
        const QByteArray bytes = body ? framework::json::dumpUtf8(*body) : QByteArray();
        QNetworkReply* sent = body ? nam.post(request, bytes) : nam.get(request);
        std::unique_ptr<QNetworkReply> reply(co_await sent);
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    Json page(qint64 current, qint64 tableType = 43) {
        return send("/user/queryUserSessionPage", Json{{"userId", 1},
                                                       {"twinId", -1},
                                                       {"tableType", tableType},
                                                       {"current", current},
                                                       {"size", 20},
                                                       {"keyId", 0}});
    }

    void SetUp() override {
        DevServerTest::SetUp();
        token = server->database().issueToken(server->database().demoAccountId());
    }

    QString token;
    QNetworkAccessManager nam;
};

TEST_F(SessionEndpointsTest, TheDemoAccountHasMoreThanAPageOfRichSessions) {
    Json all = page(1)["data"]["result"];
    EXPECT_EQ(page(1)["data"]["page"]["total"], 24);
    const Json second = page(2);
    for (const Json& s : second["data"]["result"]) all.push_back(s);
    ASSERT_EQ(all.size(), 24u);
    QSet<QString> roles;
    bool emptyPrompts = false;
    bool brokenPrompts = false;
    bool richAnswer = false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 newest = 0;
    qint64 oldest = now;
    for (const Json& s : all) {
        const QString prompts = QString::fromStdString(s["prompts"].get<std::string>());
        newest = std::max<qint64>(newest, s["createTime"].get<qint64>());
        oldest = std::min<qint64>(oldest, s["createTime"].get<qint64>());
        if (prompts.isEmpty()) {
            emptyPrompts = !s["message"].get<std::string>().empty();
            continue;
        }
        const std::optional<Json> parsed = framework::json::tryParse(prompts.toUtf8());
        if (!parsed) {
            brokenPrompts = true;
            continue;
        }
        for (const Json& p : *parsed) {
            roles.insert(QString::fromStdString(p["role"].get<std::string>()));
            const std::string content = p["content"].get<std::string>();
            if (content.find("| --- |") != std::string::npos &&
                content.find("\\[") != std::string::npos &&
                content.find("```") != std::string::npos) {
                richAnswer = true;
            }
        }
    }
    EXPECT_EQ(roles, (QSet<QString>{"user", "assistant", "tool", "system"}));
    EXPECT_TRUE(emptyPrompts);
    EXPECT_TRUE(brokenPrompts);
    EXPECT_TRUE(richAnswer) << "a table, a formula and a code fence";
    EXPECT_LT(now - newest, 60 * 1000) << "seconds old";
    EXPECT_GT(now - oldest, 14LL * 24 * 60 * 60 * 1000) << "weeks old";
    EXPECT_EQ(page(1, 12)["data"]["result"].size(), 1u) << "another kind";
}

TEST_F(SessionEndpointsTest, ReadsAndDeletesOnlyByGetAndAnswersNullForWhatIsNotThere) {
    const qint64 id = page(1)["data"]["result"][0]["id"].get<qint64>();
    const QString one = "/user/queryUserSession/" + QString::number(id);
    EXPECT_EQ(send(one)["data"]["id"], id);
    EXPECT_EQ(send(one, Json::object())["code"], 405);
    EXPECT_EQ(send("/user/deleteUserSession/" + QString::number(id), Json::object())["code"], 405);
    for (const char* missing : {"999999", "abc"}) {
        const Json reply = send(QStringLiteral("/user/queryUserSession/") + missing);
        EXPECT_EQ(reply["code"], 200) << missing;
        EXPECT_TRUE(reply["data"].is_null()) << missing;
        const Json deleted = send(QStringLiteral("/user/deleteUserSession/") + missing);
        EXPECT_EQ(deleted["success"], false) << missing;
    }
    EXPECT_EQ(send("/user/deleteUserSession/" + QString::number(id)),
              framework::json::parse(
                  QStringLiteral(R"({"code":200,"errorMsg":null,"data":true,"success":true})")));
    EXPECT_TRUE(send(one)["data"].is_null());
}

TEST_F(SessionEndpointsTest, SavesByUuidAndFindsTheSavedSessionUnderItsUuid) {
    Json body{{"id", -1},        {"uuid", "s/1"}, {"title", "t"},   {"model", ""},
              {"tableType", 43}, {"userId", 1},   {"twinId", -1},   {"prompts", "[]"},
              {"message", "m"},  {"keyId", 17},   {"detail", "{}"}, {"product", 1}};
    const Json saved = send("/user/saveUserSession", body);
    EXPECT_EQ(saved["data"]["uuid"], "s/1");
    EXPECT_EQ(saved["data"]["keyId"], 17);
    body["message"] = "again";
    EXPECT_EQ(send("/user/saveUserSession", body)["data"]["id"], saved["data"]["id"]);
    const Json found = send("/user/queryUserSessionByUuid/1/-1/s%2F1");
    EXPECT_EQ(found["data"]["message"], "again");
    EXPECT_TRUE(send("/user/queryUserSessionByUuid/1/-1/nothing")["data"].is_null());
    EXPECT_TRUE(send("/user/queryUserSessionByUuid/1/s%2F1")["data"].is_null()) << "three keys";
    EXPECT_EQ(send("/user/queryUserSessionByUuid/1/-1/s%2F1", Json::object())["code"], 405);
    body.erase("detail");
    EXPECT_EQ(send("/user/saveUserSession", body)["code"], 400);
}

}  // namespace
