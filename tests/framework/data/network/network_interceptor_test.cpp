#include "framework/data/network/network_interceptor.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "framework/config/config.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/network_module.h"
#include "framework/platform/deployment_settings.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using devserver::Fault;
using framework::DriskDioException;
using framework::Json;
using testing_support::runTask;

// Long enough for concurrent refusals to arrive while the refresh runs.
constexpr int kSlowRefreshMs = 400;
// Long enough for a refusal to arrive after a refresh sent at the same time has answered.
constexpr int kLateRefusalMs = 1000;

class NetworkInterceptorTest : public testing_support::NetworkTest {
protected:
    QString statusPath() const { return server->apiBaseUrl() + "/auth/queryUserStatus"; }

    // Posts a status query straight through the DioClient; the failure, if any.
    std::optional<DriskDioException> postStatus(framework::Options options = {}) {
        const Json body{{"appCode", "morvanet_research_desktop"},
                        {"userId", server->database().demoAccountId()}};
        try {
            runTask(dioClient->post(statusPath(), body, std::move(options)));
        } catch (const DriskDioException& e) {
            return e;
        }
        return std::nullopt;
    }
};

TEST_F(NetworkInterceptorTest, LoginReplyEnvelopeAndRequestHeaders) {
    testing_support::LogCapture log;
    const devserver::DevSettings& s = server->settings();
    const framework::VerifySmsResp reply = runTask(
        authApi->loginByPwd(s.demoPhone, s.demoPassword, 200, true, QString(), s.demoTenantCode));
    EXPECT_EQ(reply.userId, server->database().demoAccountId());
    EXPECT_EQ(reply.status, 1);
    EXPECT_EQ(reply.userInfo.userId, reply.userId);
    EXPECT_EQ(server->database().accountForToken(reply.token), reply.userId);

    const devserver::RecordedRequest sent = server->requestsTo("/auth/loginByPwd").last();
    const auto header = [&sent](const QByteArray& name) {
        for (const auto& [key, value] : sent.headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) return std::optional(value);
        }
        return std::optional<QByteArray>();
    };
    EXPECT_EQ(header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(header("dataType"), QByteArray("json"));
    EXPECT_FALSE(header("token")) << "no token is stored yet";
    EXPECT_TRUE(log.contains(QStringLiteral("Auth token is null")));

    runTask(prefs->saveAuthToken(reply.token));
    runTask(prefs->saveUserId(reply.userId));
    EXPECT_EQ(runTask(authApi->queryStatus(reply.userId)), 1);
    EXPECT_EQ(server->requestsTo("/auth/queryUserStatus").last().token, reply.token);
}

// What an envelope failure emits: the "networkError" argument (absent when none is expected)
// and the text the call fails with.
TEST_F(NetworkInterceptorTest, EnvelopeFailures) {
    login();
    struct Case {
        const char* name;
        Fault fault;
        bool emitsNetworkError;
        QVariant networkError;
        QString text;
        QString remoteLog;
    };
    const Case cases[] = {
        {"406 fails quietly with its message",
         {.envelopeCode = 406, .errorMsg = QStringLiteral("名额已满")},
         false,
         {},
         QStringLiteral("名额已满"),
         {}},
        {"500 without a message",
         {.envelopeCode = 500},
         true,
         QVariant(),
         QStringLiteral("请求失败,权限不足~"),
         QStringLiteral("网络异常：null")},
        {"500 with a message",
         {.envelopeCode = 500, .errorMsg = QStringLiteral("服务繁忙")},
         true,
         QStringLiteral("服务繁忙"),
         QStringLiteral("服务繁忙"),
         QStringLiteral("网络异常：服务繁忙")},
        {"200 with null data",
         {.nullData = true},
         true,
         QStringLiteral("data is null"),
         QStringLiteral("data is null"),
         QStringLiteral("数据异常：data is null")},
        {"an object that is not an envelope",
         {.body = QByteArray(R"({"result":1})")},
         true,
         QVariant(),
         QStringLiteral("请求失败,权限不足~"),
         QStringLiteral("网络异常：null")},
        {"a code beyond the integer range",
         {.body = QByteArray(R"({"code":1e300,"errorMsg":"服务繁忙","data":null})")},
         true,
         QStringLiteral("服务繁忙"),
         QStringLiteral("服务繁忙"),
         QStringLiteral("网络异常：服务繁忙")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        server->injectFault("/auth/queryUserStatus", c.fault);
        const std::optional<DriskDioException> failure = postStatus();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->text(), c.text);
        const QList<QVariant> networkErrors = eventsNamed(QStringLiteral("networkError"));
        if (c.emitsNetworkError) {
            ASSERT_EQ(networkErrors.size(), 1);
            EXPECT_EQ(networkErrors.first(), c.networkError);
        } else {
            EXPECT_TRUE(networkErrors.isEmpty());
        }
        EXPECT_EQ(sentLogs(), c.remoteLog.isEmpty() ? QStringList() : QStringList{c.remoteLog});
        EXPECT_TRUE(eventsNamed(QStringLiteral("tokenExpired")).isEmpty());
    }
    EXPECT_TRUE(
        appStore->logs().contains(QStringLiteral("http_err_code: 406, 名额已满 ") + statusPath()));
}

TEST_F(NetworkInterceptorTest, BodiesThatAreNotObjectsPassUnchanged) {
    login();
    struct Case {
        const char* name;
        QByteArray body;
        Json expected;
        QStringList remoteLog;
    };
    const Case cases[] = {
        {"data false is not null",
         R"({"code":200,"errorMsg":null,"data":false})",
         Json{{"code", 200}, {"errorMsg", nullptr}, {"data", false}},
         {}},
        {"a list", "[1,2]", Json::array({1, 2}), {}},
        {"an empty body", "", Json(""), {QStringLiteral("http resp is empty")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        server->injectFault("/auth/queryUserStatus", {.body = c.body});
        EXPECT_EQ(runTask(dioClient->post(statusPath(), Json::object())), c.expected);
        EXPECT_TRUE(eventsNamed(QStringLiteral("networkError")).isEmpty());
        EXPECT_EQ(sentLogs(), c.remoteLog);
    }
}

TEST_F(NetworkInterceptorTest, TransportFailures) {
    login();
    struct Case {
        const char* name;
        Fault fault;
        std::optional<std::chrono::milliseconds> receiveTimeout;
        QString networkError;
        QString remoteLogStart;
    };
    const Case cases[] = {
        {"HTTP 503",
         {.httpStatus = 503},
         {},
         QStringLiteral("服务暂不可用，请稍后再试"),
         QStringLiteral("服务暂不可用，请稍后再试 ")},
        {"HTTP 502",
         {.httpStatus = 502},
         {},
         QStringLiteral("服务异常"),
         QStringLiteral("服务异常 ")},
        {"late answer",
         {.delayMs = 1500},
         std::chrono::milliseconds(200),
         QStringLiteral("接收超时"),
         QStringLiteral("接收超时: POST ") + statusPath()},
        {"dropped connection",
         {.closeSocket = true, .times = 2},
         {},
         QStringLiteral("网络异常,请稍后重试"),
         QStringLiteral("未知错误 ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        server->injectFault("/auth/queryUserStatus", c.fault);
        framework::Options options;
        options.receiveTimeout = c.receiveTimeout;
        ASSERT_TRUE(postStatus(options));
        EXPECT_EQ(eventsNamed(QStringLiteral("networkError")), QList<QVariant>{c.networkError});
        const QStringList logs = sentLogs();
        ASSERT_EQ(logs.size(), 1);
        EXPECT_TRUE(logs.first().startsWith(c.remoteLogStart)) << logs.first().toStdString();
    }
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("接收超时: POST ") + statusPath()));
}

// A listening socket that never accepts and whose accept queue is full: a connection to it never
// completes.
class FullListener {
public:
    FullListener() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(_fd, 0) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        port = ntohs(address.sin_port);
        for (auto& filler : _fillers) {
            filler.connectToHost(QHostAddress::LocalHost, port);
            filler.waitForConnected(500);
        }
    }
    ~FullListener() {
        if (_fd >= 0) ::close(_fd);
    }
    quint16 port = 0;

private:
    int _fd = -1;
    QTcpSocket _fillers[3];
};

// The app's client gives up on a connection whose first byte never comes at its connect limit
// (10 s) plus its receive limit and reports "连接超时". Both are shortened here: a connection
// that never completes fails the same way at any limit.
TEST_F(NetworkInterceptorTest, AConnectionThatNeverCompletesTimesOutAtTheConnectLimit) {
    auto& options = dioClient->dio().options();
    EXPECT_EQ(options.connectTimeout, std::chrono::seconds(10));
    options.connectTimeout = std::chrono::milliseconds(400);
    options.receiveTimeout = std::chrono::milliseconds(400);
    FullListener full;
    ASSERT_NE(full.port, 0);
    framework::Config::baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(full.port);
    events.clear();
    try {
        runTask(authApi->sendSms(QStringLiteral("13800000000"), QString(), QString(), true),
                std::chrono::seconds(30));
        FAIL() << "the call did not fail";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.type(), framework::DioExceptionType::connectionTimeout);
        EXPECT_TRUE(e.message().value_or(QString()).contains(QStringLiteral("800 ms")))
            << e.text().toStdString();
    }
    EXPECT_EQ(eventsNamed(QStringLiteral("networkError")),
              QList<QVariant>{QStringLiteral("连接超时")});
}

TEST_F(NetworkInterceptorTest, AnUnreachableServerEmitsNothing) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    framework::Config::baseUrl =
        QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
    probe.close();
    try {
        runTask(authApi->sendSms(QStringLiteral("13800000000"), QString(), QString(), true));
        FAIL() << "the call did not fail";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.type(), framework::DioExceptionType::connectionError);
    }
    EXPECT_TRUE(eventsNamed(QStringLiteral("networkError")).isEmpty());
    EXPECT_TRUE(eventsNamed(QStringLiteral("sendLog")).isEmpty());
}

// Three calls refused at once (their token was revoked): one refresh reaches the stand-in and
// each call is repeated once with the new token. The refresh answers late so that every refusal
// arrives while it runs.
TEST_F(NetworkInterceptorTest, RefreshesOnceForConcurrentRefusals) {
    const QString oldToken = login();
    server->database().revokeToken(oldToken);
    server->injectFault("/auth/refreshToken", {.delayMs = kSlowRefreshMs});
    const qint64 userId = server->database().demoAccountId();
    const auto runAll = [&]() -> QCoro::Task<QList<qint64>> {
        auto a = authApi->queryStatus(userId);
        auto b = authApi->queryStatus(userId);
        auto c = authApi->queryStatus(userId);
        QList<qint64> out;
        out.append(co_await std::move(a));
        out.append(co_await std::move(b));
        out.append(co_await std::move(c));
        co_return out;
    };
    EXPECT_EQ(runTask(runAll()), (QList<qint64>{1, 1, 1}));

    ASSERT_EQ(server->requestsTo("/auth/refreshToken").size(), 1);
    const std::optional<QString> newToken = runTask(prefs->authToken());
    ASSERT_TRUE(newToken);
    EXPECT_NE(*newToken, oldToken);
    const QList<devserver::RecordedRequest> sent = server->requestsTo("/auth/queryUserStatus");
    ASSERT_EQ(sent.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sent[i].token, i < 3 ? oldToken : *newToken) << i;
    EXPECT_TRUE(eventsNamed(QStringLiteral("tokenExpired")).isEmpty());

    const Json refresh = server->requestsTo("/auth/refreshToken").first().body;
    QStringList keys;
    for (auto it = refresh.begin(); it != refresh.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    EXPECT_EQ(keys, (QStringList{"appCode", "userId", "timestamp", "sign"}));
    EXPECT_TRUE(refresh["timestamp"].is_number_integer());
}

// A call that went out with the old token but is refused only after the refresh has answered
// (the stand-in holds it well past the refresh) is repeated with the new token; it sends no
// second refresh.
TEST_F(NetworkInterceptorTest, ARefusalArrivingAfterTheRefreshIsRepeatedWithTheNewToken) {
    const QString oldToken = login();
    server->database().revokeToken(oldToken);
    server->injectFault("/auth/verifyPassword", {.delayMs = kLateRefusalMs});
    const qint64 userId = server->database().demoAccountId();
    const QString password = server->settings().demoPassword;
    const auto runBoth = [&]() -> QCoro::Task<QPair<qint64, bool>> {
        auto late = authApi->verifyPassword(userId, password);
        auto early = authApi->queryStatus(userId);
        const qint64 status = co_await std::move(early);
        const bool verified = co_await std::move(late);
        co_return {status, verified};
    };
    EXPECT_EQ(runTask(runBoth()), (QPair<qint64, bool>{1, true}));

    EXPECT_EQ(server->requestsTo("/auth/refreshToken").size(), 1);
    const QString newToken = runTask(prefs->authToken()).value_or(QString());
    const QList<devserver::RecordedRequest> late = server->requestsTo("/auth/verifyPassword");
    ASSERT_EQ(late.size(), 2);
    EXPECT_EQ(late[0].token, oldToken);
    EXPECT_EQ(late[1].token, newToken);
    EXPECT_TRUE(eventsNamed(QStringLiteral("tokenExpired")).isEmpty());
}

class RefusedRefreshTest : public NetworkInterceptorTest {
protected:
    void SetUp() override {
        NetworkInterceptorTest::SetUp();
        server->injectFault("/auth/refreshToken", {.delayMs = kSlowRefreshMs});
    }

    // The demo account's status call: "succeeded" or its failure text.
    QCoro::Task<QString> statusCall() {
        try {
            co_await authApi->queryStatus(server->database().demoAccountId());
            co_return QStringLiteral("succeeded");
        } catch (const DriskDioException& e) {
            co_return e.text();
        }
    }

    // Three status calls with a revoked token; each one's failure text.
    QStringList threeRefusedCalls() {
        server->database().revokeToken(login());
        const auto all = [&]() -> QCoro::Task<QStringList> {
            auto a = statusCall();
            auto b = statusCall();
            auto c = statusCall();
            QStringList out;
            out.append(co_await std::move(a));
            out.append(co_await std::move(b));
            out.append(co_await std::move(c));
            co_return out;
        };
        return runTask(all());
    }
};

TEST_F(RefusedRefreshTest, ASignatureTheBackendDoesNotHoldEndsTheSession) {
    const QByteArray variable =
        framework::DeploymentSettings::environmentVariableFor(QStringLiteral("refresh_signature"))
            .toLatin1();
    qputenv(variable.constData(), "NotTheBackends16");
    const QStringList texts = threeRefusedCalls();
    qunsetenv(variable.constData());

    EXPECT_EQ(texts, QStringList(3, QStringLiteral("登录已过期")));
    EXPECT_EQ(server->requestsTo("/auth/refreshToken").size(), 1);
    // once for the refused refresh itself, then once per waiting call
    EXPECT_EQ(eventsNamed(QStringLiteral("tokenExpired")).size(), 4);
    EXPECT_EQ(server->requestsTo("/auth/queryUserStatus").size(), 3) << "nothing is repeated";
    EXPECT_TRUE(sentLogs().contains(QStringLiteral("刷新Token后仍鉴权失败，需重新登录")));
    EXPECT_TRUE(sentLogs().contains(QStringLiteral("鉴权失败")));
}

// The refused session's token stays stored until its teardown removes it: a request made
// meanwhile is not sent with it; a new login's token goes out again.
TEST_F(RefusedRefreshTest, NothingMoreIsSentWithARefusedSessionsToken) {
    server->injectFault("/auth/refreshToken", {.envelopeCode = 401, .errorMsg = "登录已过期"});
    EXPECT_EQ(threeRefusedCalls(), QStringList(3, QStringLiteral("登录已过期")));
    const qint64 userId = server->database().demoAccountId();
    try {
        runTask(authApi->queryStatus(userId));
        FAIL() << "a request went out with the refused token";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.text(), QStringLiteral("登录已过期"));
    }
    EXPECT_EQ(server->requestsTo("/auth/queryUserStatus").size(), 3);

    // A new login still goes out, without the refused token.
    const QString token = login();
    ASSERT_FALSE(server->requestsTo("/auth/loginByPwd").isEmpty());
    EXPECT_TRUE(server->requestsTo("/auth/loginByPwd").last().token.isEmpty());
    EXPECT_EQ(runTask(authApi->queryStatus(userId)), 1);
    ASSERT_EQ(server->requestsTo("/auth/queryUserStatus").size(), 4);
    EXPECT_EQ(server->requestsTo("/auth/queryUserStatus").last().token, token);
}

// The user signs in again while the old session's refresh still runs, and that refresh is then
// refused: the old call fails, but the new session goes on.
TEST_F(RefusedRefreshTest, ARefreshRefusedAfterANewLoginLeavesTheNewSessionAlone) {
    server->injectFault("/auth/refreshToken",
                        {.envelopeCode = 401, .errorMsg = "登录已过期", .delayMs = 1500});
    server->database().revokeToken(login());
    const qint64 userId = server->database().demoAccountId();
    QCoro::Task<QString> old = statusCall();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return server->requestsTo("/auth/refreshToken").size() == 1; }));
    const QString token = login();

    EXPECT_EQ(runTask(std::move(old)), QStringLiteral("登录已过期"));
    EXPECT_TRUE(eventsNamed(QStringLiteral("tokenExpired")).isEmpty());
    EXPECT_EQ(runTask(authApi->queryStatus(userId)), 1);
    EXPECT_EQ(server->requestsTo("/auth/queryUserStatus").last().token, token);
    EXPECT_EQ(server->requestsTo("/auth/refreshToken").size(), 1);
}

TEST_F(RefusedRefreshTest, AnEmptyTokenCountsAsNone) {
    server->injectFault("/auth/refreshToken",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":""})"),
                         .delayMs = kSlowRefreshMs});
    EXPECT_EQ(threeRefusedCalls(), QStringList(3, QStringLiteral("登录已过期")));
    EXPECT_EQ(eventsNamed(QStringLiteral("tokenExpired")).size(), 3);
}

// The refresh has limits of its own (5 s), well below the client's 30 s.
TEST_F(RefusedRefreshTest, ASlowRefreshTimesOut) {
    server->injectFault("/auth/refreshToken", {.delayMs = 6000});
    EXPECT_EQ(threeRefusedCalls(), QStringList(3, QStringLiteral("登录已过期")));
    EXPECT_EQ(eventsNamed(QStringLiteral("networkError")),
              QList<QVariant>{QStringLiteral("接收超时")});
}

TEST_F(NetworkInterceptorTest, ARepeatedRequestRefusedAgainIsNotRefreshedAgain) {
    login();
    server->injectFault("/auth/queryUserStatus", {.envelopeCode = 401, .times = 2});
    try {
        runTask(authApi->queryStatus(server->database().demoAccountId()));
        FAIL() << "the call did not fail";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.text(), QStringLiteral("重试请求失败"));
    }
    EXPECT_EQ(server->requestsTo("/auth/refreshToken").size(), 1);
    EXPECT_EQ(server->requestsTo("/auth/queryUserStatus").size(), 2);
    EXPECT_EQ(eventsNamed(QStringLiteral("tokenExpired")).size(), 1);
}

TEST_F(NetworkInterceptorTest, NoTokenReachesAnyLog) {
    testing_support::LogCapture log;
    const QString oldToken = login();
    server->database().revokeToken(oldToken);
    server->injectFault("/auth/queryUserStatus",
                        {.body = QByteArray(R"({"token":"leaked-if-logged","data":1})")});
    EXPECT_THROW(runTask(authApi->queryStatus(server->database().demoAccountId())),
                 DriskDioException);
    runTask(authApi->queryStatus(server->database().demoAccountId()));
    const QString newToken = runTask(prefs->authToken()).value_or(QString());
    ASSERT_FALSE(newToken.isEmpty());
    for (const QString& secret : {oldToken, newToken, QStringLiteral("leaked-if-logged")}) {
        for (const QString& line : log.lines())
            EXPECT_FALSE(line.contains(secret)) << qPrintable(line);
        EXPECT_FALSE(appStore->logs().contains(secret));
        for (const QString& line : sentLogs()) EXPECT_FALSE(line.contains(secret));
    }
}

TEST_F(NetworkInterceptorTest, SyncDioBaseUrlFollowsTheConfiguration) {
    dioClient->dio().options().baseUrl = QStringLiteral("http://127.0.0.1:1/api/v1");
    framework::NetworkModule::syncDioBaseUrl(dioClient->dio());
    EXPECT_EQ(dioClient->dio().options().baseUrl, server->apiBaseUrl());
    const Json reply = runTask(dioClient->get(QStringLiteral("/index/init")));
    EXPECT_EQ(reply["code"], 200);
}

}  // namespace
