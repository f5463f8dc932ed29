// Harness writes are the administrators': an administrator (type 0) and the super administrator
// (1000), the one account type whose dashboard offers the harness console; anyone else is refused.
#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "support/dev_server_fixture.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class HarnessWriteAccessTest : public testing_support::DevServerTest {
protected:
    QCoro::Task<Json> post(QString apiPath, Json body, qint64 accountId) {
        QNetworkRequest request{QUrl(server->apiBaseUrl() + apiPath)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("token", server->database().issueToken(accountId).toUtf8());
        const QByteArray bytes = framework::json::dumpUtf8(body);
        std::unique_ptr<QNetworkReply> reply(co_await nam.post(request, bytes));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    QNetworkAccessManager nam;
};

TEST_F(HarnessWriteAccessTest, AdministratorsWriteAndOthersAreRefused) {
    const struct {
        int type;
        int code;
    } cases[] = {{0, 200}, {1000, 200}, {100, 403}, {1, 403}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const qint64 id =
            server->database().addAccount(QStringLiteral("1390000%1").arg(++n, 4, 10, QChar(u'0')),
                                          QStringLiteral("pw"), 1, c.type, QStringLiteral("账号"));
        const Json body{{"id", nullptr},           {"product", 1},
                        {"layer", "velmora"},      {"namespaceKey", "ns-" + std::to_string(n)},
                        {"description", "access"}, {"status", 1}};
        const Json reply = testing_support::runTask(
            post(QStringLiteral("/workbench/saveHarnessGlobalNamespace"), body, id));
        EXPECT_EQ(reply.value("code", Json()), c.code);
    }
}

}  // namespace
