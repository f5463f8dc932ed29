#include "velmora/core/tool/tools/web_fetch_tool.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <limits>
#include <optional>

#include "framework/data/network/fetch_address_policy.h"
#include "support/dev_server_fixture.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/unanswering_server.h"
#include "velmora/core/tool/tools/html_to_markdown.h"

namespace {

using devserver::WebPage;
using framework::Json;
using testing_support::runTask;
using velmora::ToolExecutionResult;
using velmora::WebFetchTool;

// A self-signed key pair for "localhost" and 127.0.0.1 that no client trusts.
const char* const kUntrustedKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgsJYTAVTEN42Uarju\n"
    "fVvusCCJBHJQxpogZa+6T2iYBQWhRANCAASrWK/wjq6fB7xa8/+cvP2W7j0BpYrv\n"
    "c+xOouSHqL/RDeBojuruQub8Sb2h4nKL9TyWByWhn9RC0njAXSWzrfIA\n"
    "-----END PRIVATE KEY-----\n";
const char* const kUntrustedCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBnDCCAUGgAwIBAgIUCCjJ9E8DRlWtcqi0qUaWusqaRtswCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIxNzEwMDYzNloYDzIxMjYxMTIz\n"
    "MTAwNjM2WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAASrWK/wjq6fB7xa8/+cvP2W7j0BpYrvc+xOouSHqL/RDeBojuruQub8\n"
    "Sb2h4nKL9TyWByWhn9RC0njAXSWzrfIAo28wbTAdBgNVHQ4EFgQUgN5X9k44pMPW\n"
    "wyu30K18/uuITNYwHwYDVR0jBBgwFoAUgN5X9k44pMPWwyu30K18/uuITNYwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARgglsb2NhbGhvc3SHBH8AAAEwCgYIKoZI\n"
    "zj0EAwIDSQAwRgIhAI8LuE/NNDRF//wkVdtB2AMxG3wjA1z/KYeKo7EyRtGBAiEA\n"
    "o744L4lCfCkWy5qB5JVe9gq1pbBI1q/LbHrGgtsHdWw=\n"
    "-----END CERTIFICATE-----\n";

class WebFetchToolTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        qputenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK", "true");
        qputenv("WORKSTATION_PRODUCT_HOME_URL", "https://home.example");
    }
    void TearDown() override {
        qunsetenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK");
        qunsetenv("WORKSTATION_PRODUCT_HOME_URL");
        DevServerTest::TearDown();
    }
    QString page(const QString& name) const { return server->siteUrl() + "/pages/" + name; }
    ToolExecutionResult fetch(const QString& url, Json params = Json::object()) {
        params["url"] = url;
        return runTask(tool.execute(std::move(params), {}), std::chrono::seconds(60));
    }
    qsizetype pageRequests() const {
        qsizetype count = 0;
        for (const auto& request : server->http().requests())
            if (request.path.startsWith("/pages/")) ++count;
        return count;
    }

    WebFetchTool tool{std::nullopt};
};

TEST(HtmlToMarkdownTest, ConvertsTheKnownElementsAndMatchesWholeTagNames) {
    const struct {
        const char* html;
        const char* markdown;
    } cases[] = {
        {"<h1 class=\"x\">Title</h1><p>One</p><p>Two</p>", "# Title\n\nOne\n\nTwo"},
        {"<a href=\"/docs\">site</a>", "[site](/docs)"},
        {"<body><b>bold</b> <br><br/> <i>it</i> <img src=\"s.png\" alt=\"pic\"></body>",
         "**bold** \n\n *it* ![pic](s.png)"},
        {"<img alt=\"pic\" src=\"s.png\">x", "x"},
        {"<strong>s</strong><em>e</em><code>c</code><h4>four</h4>", "**s***e*`c`#### four"},
        {"<ul><li>a</li><li>b</li></ul>", "- a- b"},
        {"<script>var x = '<b>';</script><style>b{}</style>plain", "plain"},
        {"&amp;lt; &lt;b&gt; &quot;q&quot; &apos;s&apos; &#38;", "&lt; <b> \"q\" 's' &#38;"},
        {"a\n\n\n\nb   ", "a\n\nb"},
        {"<B>upper</B> <b class='x'>open", "upper open"},
        {"<input type=\"text\"><iframe src=\"x\"></iframe>text</i>", "text"},
        {"< not a tag <> and <p", "and <p"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(velmora::htmlToMarkdown(QString::fromUtf8(c.html)), QString::fromUtf8(c.markdown))
            << c.html;
    }
}

TEST(FetchAddressPolicyTest, RefusesEveryPrivatePlaceAndLoopbackOnlyWhenAllowed) {
    const struct {
        const char* address;
        bool allowed;
        bool allowedWithLoopback;
    } cases[] = {
        {"93.184.216.34", true, true},
        {"2606:2800:220:1::1", true, true},
        {"127.0.0.1", false, true},
        {"::1", false, true},
        {"127.0.0.2", false, false},
        {"10.0.0.1", false, false},
        {"172.16.5.4", false, false},
        {"172.32.0.1", true, true},
        {"192.168.1.1", false, false},
        {"100.64.0.1", false, false},
        {"169.254.169.254", false, false},
        {"0.0.0.0", false, false},
        {"0.1.2.3", false, false},
        {"255.255.255.255", false, false},
        {"224.0.0.1", false, false},
        {"fd00::1", false, false},
        {"fec0::1", false, false},
        {"fe80::1", false, false},
        {"ff02::1", false, false},
        {"::", false, false},
        {"::ffff:10.0.0.1", false, false},
        {"::ffff:127.0.0.1", false, false},
        {"::ffff:93.184.216.34", true, true},
        // Embedded IPv4 forms are judged by the IPv4 address they carry.
        {"::127.0.0.1", false, false},
        {"::93.184.216.34", false, false},
        {"::ffff:0:10.0.0.1", false, false},
        {"64:ff9b::10.0.0.1", false, false},
        {"64:ff9b::127.0.0.1", false, false},
        {"64:ff9b::93.184.216.34", true, true},
        {"64:ff9b:1::1", false, false},
        {"2002:0a00:0001::1", false, false},
        {"2002:7f00:0001::1", false, false},
        {"2002:5db8:d822::1", true, true},
        {"2001:0:4136:e378:8000:63bf:3fff:fdd2", false, false},
        {"2001:db8::1", false, false},
        {"3fff::1", false, false},
        {"100::1", false, false},
        {"4000::1", false, false},
        // Special-purpose IPv4 ranges that are not global.
        {"192.0.0.8", false, false},
        {"192.0.2.1", false, false},
        {"192.88.99.1", false, false},
        {"198.18.0.1", false, false},
        {"198.19.255.255", false, false},
        {"198.20.0.1", true, true},
        {"198.51.100.7", false, false},
        {"203.0.113.9", false, false},
        {"240.0.0.1", false, false},
        {"192.0.1.1", true, true},
    };
    for (const auto& c : cases) {
        const QHostAddress address{QString::fromLatin1(c.address)};
        EXPECT_EQ(framework::isFetchAddressAllowed(address, false), c.allowed) << c.address;
        EXPECT_EQ(framework::isFetchAddressAllowed(address, true), c.allowedWithLoopback)
            << c.address;
    }
}

TEST_F(WebFetchToolTest, AnswersThePageAsMarkdownBehindAHeader) {
    server->web().setPage("/pages/a.html",
                          WebPage::html("<h1>Hi</h1><p>A &amp; B</p><script>x()</script>"));
    const ToolExecutionResult result = fetch(page("a.html"));
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(result.title(), "Fetched: " + page("a.html"));
    EXPECT_EQ(result.output(), "# Fetched: " + page("a.html") +
                                   "\n\nStatus: 200 OK\nContent-Type: [text/html; charset=utf-8]\n"
                                   "Length: 11 characters\n\n---\n\n# Hi\n\nA & B");
    EXPECT_EQ(result.metadata().extra["status_code"], 200);
    EXPECT_EQ(result.metadata().extra["content_length"], 11);
    const auto requests = server->http().requestsTo("/pages/a.html");
    ASSERT_EQ(requests.size(), 1);
    QByteArray agent, host;
    for (const auto& [name, value] : requests.first().headers) {
        if (name.compare("User-Agent", Qt::CaseInsensitive) == 0) agent = value;
        if (name.compare("Host", Qt::CaseInsensitive) == 0) host = value;
    }
    EXPECT_EQ(agent, "Mozilla/5.0 (compatible; Velmora/1.0; +https://home.example)");
    EXPECT_EQ(host, "127.0.0.1:" + QByteArray::number(server->httpPort()));

    WebPage untyped = WebPage::html("plain");
    untyped.contentType.clear();
    server->web().setPage("/pages/untyped", untyped);
    EXPECT_TRUE(fetch(page("untyped")).output().contains("\nContent-Type: unknown\n"));
}

TEST_F(WebFetchToolTest, LogLinesNameTheAddressWithoutItsQueryFragmentOrUserInfo) {
    server->web().setPage("/pages/a.html", WebPage::html("<p>A</p>"));
    const QString address = page("a.html");
    const QString withUser = QString(address).replace("http://", "http://reader:hunter2@");
    for (const QString& url : {address + "?key=sk-123&q=patient#frag77", withUser + "#frag77",
                               page("missing") + "?token=tk-456"}) {
        SCOPED_TRACE(url.toStdString());
        testing_support::LogCapture log;
        fetch(url);
        ASSERT_FALSE(log.lines().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("/pages/")))
            << log.lines().join('\n').toStdString();
        for (const char* hidden : {"sk-123", "patient", "frag77", "hunter2", "reader", "tk-456"}) {
            EXPECT_FALSE(log.contains(QLatin1String(hidden)))
                << hidden << " in " << log.lines().join('\n').toStdString();
        }
    }
}

TEST_F(WebFetchToolTest, FailuresArePlainResultsWithTheirText) {
    const ToolExecutionResult missing = fetch(page("nothing"));
    EXPECT_FALSE(missing.isError());
    EXPECT_EQ(missing.title(), "WebFetch Failed");
    EXPECT_EQ(missing.output(), "HTTP 404: Not Found\nno page here");
    EXPECT_TRUE(missing.metadata().extra["error"].is_string());

    WebPage slow = WebPage::html("late");
    slow.bodyDelayMs = 3000;
    server->web().setPage("/pages/slow", slow);
    EXPECT_EQ(fetch(page("slow"), Json{{"timeout", 1}}).output(),
              "Request timeout: Failed to fetch URL within the time limit. The server may be slow "
              "or unreachable.");

    server->web().setPage("/pages/huge", WebPage::html(QByteArray(10 * 1024 * 1024 + 1, 'a')));
    EXPECT_EQ(fetch(page("huge")).output(), "Failed to fetch URL: response larger than 10 MiB");

    EXPECT_EQ(fetch(page("a"), Json{{"timeout", 1.5}}).title(), "WebFetch Failed");
}

TEST(WebFetchTimeoutTest, TheModelsTimeoutIsHeldBetweenOneAndTwoMinutes) {
    const struct {
        std::optional<qint64> requested;
        qint64 seconds;
    } cases[] = {
        {std::nullopt, 30},
        {0, 1},
        {-1, 1},
        {1, 1},
        {45, 45},
        {120, 120},
        {4294968, 120},
        {std::numeric_limits<qint64>::max(), 120},
        {std::numeric_limits<qint64>::min(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebFetchTool::clampedTimeoutSeconds(c.requested), c.seconds)
            << c.requested.value_or(-999);
}

TEST_F(WebFetchToolTest, AZeroTimeoutStillEndsASlowPage) {
    WebPage slow = WebPage::html("late");
    slow.bodyDelayMs = 3000;
    server->web().setPage("/pages/slow", slow);
    for (const qint64 timeout : {qint64(0), qint64(-1)}) {
        EXPECT_EQ(fetch(page("slow"), Json{{"timeout", timeout}}).output(),
                  "Request timeout: Failed to fetch URL within the time limit. The server may be "
                  "slow or unreachable.")
            << timeout;
    }
}

// The bound is far above the time limit: the fetch must end, not end quickly.
TEST_F(WebFetchToolTest, AServerThatNeverAnswersOrTricklesEndsTheFetchAtItsTimeLimitOrCancel) {
    const struct {
        const char* name;
        const char* scheme;
        bool trickle;
        int cancelAfterMs;
        const char* output;
    } cases[] = {
        {"http, nothing answers", "http", false, -1,
         "Request timeout: Failed to fetch URL within the time limit. The server may be slow or "
         "unreachable."},
        {"https, the handshake is never answered", "https", false, -1,
         "Request timeout: Failed to fetch URL within the time limit. The server may be slow or "
         "unreachable."},
        {"a byte every 200 ms", "http", true, -1,
         "Request timeout: Failed to fetch URL within the time limit. The server may be slow or "
         "unreachable."},
        {"http, nothing answers, the turn is stopped", "http", false, 300, "Request was cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::UnansweringServer silent;
        if (c.trickle) silent.trickle(std::chrono::milliseconds(200));
        velmora::ToolContext context;
        if (c.cancelAfterMs >= 0) {
            QTimer::singleShot(c.cancelAfterMs, [cancel = context.cancel] { cancel.cancel(); });
        }
        const ToolExecutionResult result =
            runTask(tool.execute(Json{{"url", silent.url(c.scheme) + "/x"},
                                      {"timeout", c.cancelAfterMs >= 0 ? 120 : 2}},
                                 context),
                    std::chrono::seconds(60));
        EXPECT_EQ(result.output(), c.output);
    }
}

TEST_F(WebFetchToolTest, RedirectsAreFollowedFiveTimesAndCheckedEachTime) {
    for (int i = 1; i <= 6; ++i) {
        server->web().setPage(QStringLiteral("/pages/r%1").arg(i),
                              WebPage::redirect(QStringLiteral("r%1").arg(i + 1).toUtf8()));
    }
    server->web().setPage("/pages/r7", WebPage::html("<p>end</p>"));
    const ToolExecutionResult five = fetch(page("r2"));
    EXPECT_TRUE(five.output().endsWith("---\n\nend")) << five.output().toStdString();
    EXPECT_EQ(fetch(page("r1")).output(), "Failed to fetch URL: more than 5 redirects");

    const struct {
        const char* location;
        const char* output;
    } refused[] = {
        {"http://10.0.0.1/x", "Failed to fetch URL: address not allowed (10.0.0.1)"},
        {"http://169.254.169.254/latest",
         "Failed to fetch URL: address not allowed (169.254.169.254)"},
        {"http://[::ffff:127.0.0.1]/x",
         "Failed to fetch URL: address not allowed (::ffff:127.0.0.1)"},
        {"http://[fd00::1]/x", "Failed to fetch URL: address not allowed (fd00::1)"},
        {"http://127.0.0.2/x", "Failed to fetch URL: address not allowed (127.0.0.2)"},
        {"ftp://127.0.0.1/x",
         "Failed to fetch URL: redirect to a scheme other than http or https (ftp)"},
    };
    for (const auto& c : refused) {
        server->web().setPage("/pages/away", WebPage::redirect(c.location));
        const ToolExecutionResult result = fetch(page("away"));
        EXPECT_EQ(result.title(), "WebFetch Failed");
        EXPECT_EQ(result.output(), QString::fromLatin1(c.output)) << c.location;
    }
}

TEST_F(WebFetchToolTest, LoopbackIsRefusedBeforeConnectingUnlessTheDeploymentAllowsIt) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&connections] { ++connections; });
    const QString port = QString::number(listener.serverPort());

    qputenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK", "false");
    for (const QString& url : {"http://127.0.0.1:" + port + "/", "http://localhost:" + port + "/",
                               "http://[::1]:" + port + "/", page("index.html")}) {
        const ToolExecutionResult result = fetch(url);
        EXPECT_TRUE(result.output().startsWith("Failed to fetch URL: address not allowed ("))
            << url.toStdString() << " " << result.output().toStdString();
    }
    EXPECT_EQ(pageRequests(), 0);
    EXPECT_EQ(connections, 0);

    qputenv("WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK", "true");
    const QString port80 = QString::number(server->httpPort());
    EXPECT_TRUE(fetch("http://localhost:" + port80 + "/pages/index.html")
                    .output()
                    .contains("# Stand-in page"));
    ASSERT_EQ(pageRequests(), 1);
    QByteArrayList hosts;
    const QList<devserver::RecordedRequest> requests = server->http().requests();
    for (const auto& [name, value] : requests.last().headers)
        if (name.compare("Host", Qt::CaseInsensitive) == 0) hosts.append(value);
    EXPECT_EQ(hosts, QByteArrayList{"localhost:" + port80.toUtf8()});
}

TEST_F(WebFetchToolTest, ALongPageGoesThroughTheOutputTruncator) {
    QTemporaryDir folder;
    WebFetchTool truncating{velmora::OutputTruncator(folder.path())};
    QByteArray body;
    for (int i = 0; i < 30000; ++i) body += "<p>line " + QByteArray::number(i) + "</p>";
    server->web().setPage("/pages/long", WebPage::html(body));
    const ToolExecutionResult result =
        runTask(truncating.execute(Json{{"url", page("long")}}, {}), std::chrono::seconds(60));
    EXPECT_EQ(result.metadata().truncated, true);
    ASSERT_TRUE(result.metadata().outputPath.has_value());
    EXPECT_LE(result.output().size(), velmora::OutputTruncator::maxChars + 1000);
    EXPECT_TRUE(result.output().contains("Length: "));
}

TEST_F(WebFetchToolTest, ALongErrorPageIsCutLikeAPage) {
    QTemporaryDir folder;
    WebFetchTool truncating{velmora::OutputTruncator(folder.path())};
    QByteArray body;
    for (int i = 0; i < 30000; ++i) body += "line " + QByteArray::number(i) + "\n";
    WebPage failing = WebPage::html(body);
    failing.status = 500;
    server->web().setPage("/pages/failing", failing);
    const ToolExecutionResult result =
        runTask(truncating.execute(Json{{"url", page("failing")}}, {}), std::chrono::seconds(60));
    EXPECT_EQ(result.title(), "WebFetch Failed");
    EXPECT_TRUE(result.output().startsWith("HTTP 500: "));
    EXPECT_EQ(result.metadata().truncated, true);
    EXPECT_TRUE(result.metadata().outputPath.has_value());
    EXPECT_LE(result.output().size(), velmora::OutputTruncator::maxChars + 1000);
    EXPECT_TRUE(result.metadata().extra["error"].is_string());
}

TEST_F(WebFetchToolTest, AnUntrustedCertificateIsACertificateError) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(QByteArray(kUntrustedCertificate)));
    configuration.setPrivateKey(QSslKey(QByteArray(kUntrustedKey), QSsl::Ec));
    QSslServer listener;
    listener.setSslConfiguration(configuration);
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const ToolExecutionResult result =
        fetch(QStringLiteral("https://127.0.0.1:%1/").arg(listener.serverPort()));
    EXPECT_EQ(result.title(), "WebFetch Failed");
    EXPECT_EQ(result.output(),
              "Certificate error: The SSL certificate is invalid or self-signed. The website may "
              "be using an untrusted certificate.");
}

}  // namespace
