#include "framework/data/network/dio_client.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include "framework/core/errors.h"
#include "framework/data/network/dio_error_util.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::DioClient;
using framework::DioExceptionType;
using framework::DriskDioException;
using framework::Json;
using testing_support::runTask;

// The transport alone: no interceptor, so failures are the client's own.
class DioClientTransportTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        framework::BaseOptions options;
        options.baseUrl = server->apiBaseUrl();
        options.connectTimeout = std::chrono::seconds(10);
        options.receiveTimeout = std::chrono::seconds(30);
        token = server->database().issueToken(server->database().demoAccountId());
        options.headers.append({"token", token.toUtf8()});
        client = std::make_unique<DioClient>(std::make_shared<framework::HttpClient>(options));
    }

    DriskDioException postFailure(const QString& url, framework::Options options = {}) {
        try {
            runTask(client->post(url, Json::object(), std::move(options)));
        } catch (const DriskDioException& e) {
            return e;
        }
        ADD_FAILURE() << "the request did not fail";
        return DriskDioException("POST", QUrl(url), std::nullopt);
    }

    QString token;
    std::unique_ptr<DioClient> client;
};

TEST_F(DioClientTransportTest, ReturnsTheDecodedEnvelope) {
    const Json reply = runTask(client->get(QStringLiteral("/index/init")));
    EXPECT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["data"]["userId"], server->database().demoAccountId());
}

// A query as web services read it: "+" is a space, then percent-decoding.
QMap<QString, QString> formDecoded(const QUrlQuery& query) {
    QMap<QString, QString> values;
    for (const QString& pair : query.query(QUrl::FullyEncoded).split(u'&')) {
        QString text = pair;
        text.replace(u'+', u' ');
        const qsizetype equals = text.indexOf(u'=');
        values.insert(QUrl::fromPercentEncoding(text.left(equals).toLatin1()),
                      QUrl::fromPercentEncoding(text.mid(equals + 1).toLatin1()));
    }
    return values;
}

TEST_F(DioClientTransportTest, QueryValuesReachTheServerAsTheyWereGiven) {
    const QString values[] = {"C++", "a+b", "100% sure", "x&y=z#", "中文 检索"};
    QUrlQuery query;
    for (int i = 0; i < int(std::size(values)); ++i)
        query.addQueryItem("q" + QString::number(i), values[i]);
    runTask(client->get(QStringLiteral("/index/init?fixed=1%2B1"), query));

    const auto sent = server->requestsTo(QStringLiteral("/index/init"));
    ASSERT_EQ(sent.size(), 1);
    const QMap<QString, QString> received = formDecoded(sent[0].query);
    EXPECT_EQ(received.value("fixed"), "1+1");
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(received.value("q" + QString::number(i)), values[i]);
}

TEST_F(DioClientTransportTest, MapsTransportFailuresToTheirKind) {
    struct Case {
        const char* name;
        devserver::Fault fault;
        std::optional<std::chrono::milliseconds> receiveTimeout;
        DioExceptionType type;
        std::optional<int> status;
    };
    const Case cases[] = {
        {"service unavailable", {.httpStatus = 503}, {}, DioExceptionType::badResponse, 503},
        {"not found", {.httpStatus = 404}, {}, DioExceptionType::badResponse, 404},
        {"late answer",
         {.delayMs = 1500},
         std::chrono::milliseconds(200),
         DioExceptionType::receiveTimeout,
         {}},
        // twice: the network stack sends once more when a kept-alive connection drops
        {"dropped connection",
         {.closeSocket = true, .times = 2},
         {},
         DioExceptionType::unknown,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->injectFault("/auth/queryUserStatus", c.fault);
        framework::Options options;
        options.receiveTimeout = c.receiveTimeout;
        const DriskDioException e =
            postFailure(server->apiBaseUrl() + "/auth/queryUserStatus", options);
        EXPECT_EQ(e.type(), c.type) << e.what();
        EXPECT_EQ(e.statusCode(), c.status);
        EXPECT_TRUE(e.requestInfo().startsWith(QStringLiteral("POST http://127.0.0.1:")));
    }
}

TEST_F(DioClientTransportTest, AClosedPortIsAConnectionError) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const DriskDioException e =
        postFailure(QStringLiteral("http://127.0.0.1:%1/api/v1/auth/sendSms").arg(port));
    EXPECT_EQ(e.type(), DioExceptionType::connectionError);
    EXPECT_EQ(framework::DioErrorUtil::handleError(e), QStringLiteral("Connection Error"));
}

TEST(DioErrorUtilTest, DescribesEachKind) {
    const auto text = [](DioExceptionType type, std::optional<int> status = {}) {
        return framework::DioErrorUtil::handleError(
            DriskDioException("GET", QUrl(), std::nullopt, type, status));
    };
    EXPECT_EQ(text(DioExceptionType::connectionTimeout),
              QStringLiteral("Connection timeout with API server"));
    EXPECT_EQ(text(DioExceptionType::receiveTimeout),
              QStringLiteral("Receive timeout in connection with API server"));
    EXPECT_EQ(text(DioExceptionType::badResponse, 503),
              QStringLiteral("Received invalid status code: 503"));
    EXPECT_EQ(text(DioExceptionType::badResponse),
              QStringLiteral("Received invalid status code: null"));
    EXPECT_EQ(text(DioExceptionType::unknown),
              QStringLiteral("Connection to API server failed due to internet connection"));
}

TEST(DriskDioExceptionTest, TextIsTheMessageOrTheDefault) {
    EXPECT_EQ(DriskDioException("POST", QUrl(), QStringLiteral("x")).text(), QStringLiteral("x"));
    const DriskDioException none("POST", QUrl(), std::nullopt);
    EXPECT_EQ(none.text(), QStringLiteral("请求失败,权限不足~"));
    EXPECT_STREQ(none.what(), "请求失败,权限不足~");
    EXPECT_EQ(DriskDioException("", QUrl("http://h/p"), std::nullopt).requestInfo(),
              QStringLiteral("UNKNOWN http://h/p"));
}

TEST(DioClientUploadNameTest, TakesTheLastSegmentAfterBackslashes) {
    EXPECT_EQ(DioClient::uploadFileName(QStringLiteral("C:\\data\\a.wav")),
              QStringLiteral("a.wav"));
    EXPECT_EQ(DioClient::uploadFileName(QStringLiteral("/tmp/x/b.png")), QStringLiteral("b.png"));
    EXPECT_EQ(DioClient::uploadFileName(QStringLiteral("c.txt")), QStringLiteral("c.txt"));
}

// A file whose name holds backslashes (as a Windows path would): the form carries the last
// segment as "fileName" and the whole local path as "path"; the stand-in serves it back.
TEST_F(DioClientTransportTest, UploadsTheFormAndDownloadsTheFileBack) {
    QTemporaryDir dir;
    const QString localPath = dir.filePath(QStringLiteral("C:\\data\\a.wav"));
    const QByteArray content = QByteArray(200000, 'x') + "end";
    {
        QFile file(localPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    qint64 sent = 0;
    const Json reply = runTask(client->upload(
        server->apiBaseUrl() + "/workbench/uploadSubjectAudio",
        [&sent](qint64 done, qint64) { sent = done; }, localPath));
    ASSERT_EQ(reply["code"], 200) << framework::json::dump(reply).toStdString();
    EXPECT_EQ(reply["data"]["resName"], "a.wav");
    EXPECT_GT(sent, qint64(content.size()));

    const QString target = dir.filePath(QStringLiteral("back/a.wav"));
    qint64 received = 0;
    runTask(client->download(
        QString::fromStdString(reply["data"]["url"].get<std::string>()),
        [&received](qint64 done, qint64) { received = done; }, target));
    QFile back(target);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), content);
    EXPECT_EQ(received, qint64(content.size()));
}

TEST_F(DioClientTransportTest, AMissingUploadFileFailsBeforeSending) {
    EXPECT_THROW(runTask(client->upload(server->apiBaseUrl() + "/workbench/uploadSubjectAudio", {},
                                        QStringLiteral("/nonexistent/file.wav"))),
                 framework::IoError);
    EXPECT_TRUE(server->requestsTo("/workbench/uploadSubjectAudio").isEmpty());
}

TEST_F(DioClientTransportTest, PostTextHandsBackTheBodyUnparsedAndStillFailsOnAnErrorStatus) {
    const QByteArray body = R"({"code": 500, "errorMsg": "失败", "data": {"n": 1.50}})";
    server->injectFault("/index/init", {.body = body});
    EXPECT_EQ(runTask(client->postText(QStringLiteral("/index/init"), Json::object())),
              QString::fromUtf8(body));
    server->injectFault("/index/init", {.body = QByteArray("not json at all")});
    EXPECT_EQ(runTask(client->postText(QStringLiteral("/index/init"))), "not json at all");

    server->injectFault("/index/init", {.httpStatus = 503});
    try {
        runTask(client->postText(QStringLiteral("/index/init")));
        FAIL() << "a 503 was taken as a reply";
    } catch (const DriskDioException& e) {
        EXPECT_EQ(e.type(), DioExceptionType::badResponse);
        EXPECT_EQ(e.statusCode(), 503);
    }
}

TEST_F(DioClientTransportTest, ALargeReplyDecodesWhileTheEventLoopKeepsRunning) {
    // 20 MB of JSON: parsed on a worker, so timers keep firing until the reply is decoded.
    QByteArray body = R"({"code": 200, "errorMsg": null, "data": [)";
    const QByteArray element = R"({"deviceId": 77, "recordTime": 1700000000000, "value": 72},)";
    while (body.size() < 20 * 1024 * 1024) body += element;
    body.chop(1);
    body += "]}";
    server->injectFault("/index/init", {.body = body});

    int ticks = 0;
    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        longestGapMs = std::max(longestGapMs, sinceTick.restart());
    });
    timer.start(16);
    // The limit only ends a hang: a sanitizer build on a loaded machine needs most of a minute.
    const Json reply = runTask(client->post(QStringLiteral("/index/init"), Json::object()),
                               std::chrono::minutes(1));
    timer.stop();
    ASSERT_TRUE(reply["data"].is_array());
    EXPECT_EQ(reply["data"][0]["value"], 72);
    EXPECT_GT(ticks, 0);
    RecordProperty("longest_timer_gap_ms", int(longestGapMs));
}

}  // namespace
