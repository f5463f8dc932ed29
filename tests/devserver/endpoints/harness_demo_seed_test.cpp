// The stand-in as scripts/run.sh starts it: with the console's and the detail page's demo
// releases seeded, the demo context's newest published release still lists the bench scenarios.
#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>

#include "devserver/endpoints/harness_endpoints.h"
#include "support/dev_server_fixture.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class HarnessDemoSeedTest : public testing_support::DevServerTest {
protected:
    QCoro::Task<Json> post(QString apiPath, Json body) {
        QNetworkRequest request{QUrl(server->apiBaseUrl() + apiPath)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader(
            "token", server->database().issueToken(server->database().demoAccountId()).toUtf8());
        const QByteArray bytes = framework::json::dumpUtf8(body);
        std::unique_ptr<QNetworkReply> reply(co_await nam.post(request, bytes));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    QNetworkAccessManager nam;
};

TEST_F(HarnessDemoSeedTest, TheNewestPublishedDemoReleaseKeepsTheBenchScenarios) {
    devserver::seedHarnessConsole(*server);
    devserver::seedHarnessDetail(*server);
    const Json body{{"product", 1},
                    {"layer", "velmora"},
                    {"clientPlatform", "desktop"},
                    {"executionProfile", "full"},
                    {"languageType", 9},
                    {"merchant", "demo"},
                    {"currentManifestVersion", nullptr}};
    const Json reply = testing_support::runTask(
        post(QStringLiteral("/workbench/queryHarnessRuntimeManifest"), body));
    const Json& manifest = reply["data"];
    EXPECT_EQ(manifest["manifestVersion"], "2026.03.02-published");
    QStringList scenarios;
    for (const Json& item : manifest["scenarios"]) {
        scenarios << QString::fromStdString(item["scenarioId"].get<std::string>());
    }
    EXPECT_EQ(scenarios, QStringList({"followup-dashboard", "zareve-bench", "creative-bench",
                                      "scholar-bench"}));
}

}  // namespace
