#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "devserver/envelope.h"
#include "support/dev_server_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using devserver::Fault;
using devserver::Json;
using testing_support::runTask;

struct HttpAnswer {
    int httpStatus = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    Json envelope() const { return framework::json::tryParse(body).value_or(Json()); }
};

class DevServerHttpTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        server->addEndpoint(
            "/test/echo",
            [](const devserver::DevRequest& r) {
                Json data;
                data["echo"] = r.body;
                data["accountId"] = r.accountId ? Json(*r.accountId) : Json(nullptr);
                return devserver::ok(data);
            },
            devserver::Access::Public);
        server->addEndpoint("/test/private", [](const devserver::DevRequest& r) {
            return devserver::ok(Json(*r.accountId));
        });
        server->addEndpoint(
            "/test/item/{id}",
            [](const devserver::DevRequest& r) { return devserver::ok(r.pathId); },
            devserver::Access::Public);
    }

    HttpAnswer post(const QString& apiPath, const Json& body, const QString& token = {}) {
        return runTask(postAsync(server->apiBaseUrl() + apiPath, body, token));
    }

    QCoro::Task<HttpAnswer> postAsync(QString url, Json body, QString token) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty()) request.setRawHeader("token", token.toUtf8());
        std::unique_ptr<QNetworkReply> reply(
            co_await nam.post(request, framework::json::dumpUtf8(body)));
        co_return HttpAnswer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             reply->error(), reply->readAll()};
    }

    QNetworkAccessManager nam;
};

TEST_F(DevServerHttpTest, UnderDebugLoggingNoRequestHeaderReachesTheLog) {
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    testing_support::LogCapture log;
    post("/test/echo", Json{{"a", 1}}, QStringLiteral("tok-secret-0123456789abcdef"));
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(log.contains(QStringLiteral("tok-secret")))
        << log.lines().join(u'\n').toStdString();
}

TEST_F(DevServerHttpTest, AnswersWithTheEnvelopeAndRecordsTheRequest) {
    Json body;
    body["phone"] = "13800000000";
    const HttpAnswer answer = post("/test/echo", body);
    EXPECT_EQ(answer.httpStatus, 200);
    const Json reply = answer.envelope();
    EXPECT_EQ(reply["code"], 200);
    EXPECT_TRUE(reply["errorMsg"].is_null());
    EXPECT_EQ(reply["data"]["echo"]["phone"], "13800000000");
    ASSERT_EQ(server->requestsTo("/test/echo").size(), 1);
    EXPECT_EQ(server->requestsTo("/test/echo").first().body, body);
    EXPECT_EQ(server->requestsTo("/test/echo").first().method, QByteArray("POST"));
}

TEST_F(DevServerHttpTest, ChecksTheTokensItIssued) {
    EXPECT_EQ(post("/test/private", Json::object()).envelope()["code"], 401);
    EXPECT_EQ(post("/test/private", Json::object(), "forged").envelope()["code"], 401);
    const QString token = server->database().issueToken(server->database().demoAccountId());
    const Json reply = post("/test/private", Json::object(), token).envelope();
    EXPECT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["data"], server->database().demoAccountId());
}

TEST_F(DevServerHttpTest, InjectedFaultsReplaceTheNextAnswer) {
    struct Case {
        const char* name;
        Fault fault;
        int httpStatus;
        Json expectedCode;  // null: no envelope expected
    };
    const Case cases[] = {
        {"envelope 401", Fault{.envelopeCode = 401}, 200, 401},
        {"envelope 406", Fault{.envelopeCode = 406, .errorMsg = "手机号已注册"}, 200, 406},
        {"envelope 500", Fault{.envelopeCode = 500}, 200, 500},
        {"data null", Fault{.nullData = true}, 200, 200},
        {"http 503", Fault{.httpStatus = 503}, 503, nullptr},
        {"delayed", Fault{.delayMs = 50}, 200, 200},
    };
    for (const Case& c : cases) {
        server->injectFault("/test/echo", c.fault);
        const HttpAnswer faulty = post("/test/echo", Json::object());
        EXPECT_EQ(faulty.httpStatus, c.httpStatus) << c.name;
        if (c.expectedCode.is_null()) {
            EXPECT_TRUE(faulty.envelope().is_null()) << c.name;
        } else {
            EXPECT_EQ(faulty.envelope()["code"], c.expectedCode) << c.name;
        }
        const HttpAnswer next = post("/test/echo", Json::object());
        EXPECT_FALSE(next.envelope()["data"].is_null()) << c.name << ": a fault applies once";
    }
    server->injectFault("/test/echo", Fault{.envelopeCode = 406, .errorMsg = "手机号已注册"});
    const Json withMessage = post("/test/echo", Json::object()).envelope();
    EXPECT_EQ(withMessage["errorMsg"], "手机号已注册");
    EXPECT_TRUE(withMessage["data"].is_null());
}

TEST_F(DevServerHttpTest, FaultCanCloseTheSocketOrRepeat) {
    // QNetworkAccessManager sends a request once more when a kept-alive connection drops.
    server->injectFault("/test/echo", Fault{.closeSocket = true, .times = 2});
    EXPECT_NE(post("/test/echo", Json::object()).error, QNetworkReply::NoError);

    server->injectFault("/test/echo", Fault{.envelopeCode = 500, .times = 2});
    EXPECT_EQ(post("/test/echo", Json::object()).envelope()["code"], 500);
    EXPECT_EQ(post("/test/echo", Json::object()).envelope()["code"], 500);
    EXPECT_EQ(post("/test/echo", Json::object()).envelope()["code"], 200);
}

TEST_F(DevServerHttpTest, UnknownEndpointIs404) {
    EXPECT_EQ(post("/nowhere", Json::object()).httpStatus, 404);
}

TEST_F(DevServerHttpTest, ATrailingIdSegmentReachesItsRouteDecoded) {
    EXPECT_EQ(post("/test/item/42", Json::object()).envelope()["data"], "42");
    EXPECT_EQ(post("/test/item/a%20b%2Fc", Json::object()).envelope()["data"], "a b/c");
    EXPECT_EQ(post("/test/item", Json::object()).httpStatus, 404);
    EXPECT_EQ(post("/test/item/1/2", Json::object()).httpStatus, 404);
}

}  // namespace
