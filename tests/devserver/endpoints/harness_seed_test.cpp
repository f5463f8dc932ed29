#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "devserver/endpoints/harness_endpoints.h"
#include "devserver/fixtures/demo_scenario_package.h"
#include "support/dev_server_fixture.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class HarnessSeedTest : public testing_support::DevServerTest {
protected:
    QCoro::Task<Json> postAsync(QString url, Json body) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader(
            "token", server->database().issueToken(server->database().demoAccountId()).toUtf8());
        std::unique_ptr<QNetworkReply> reply(
            co_await nam.post(request, framework::json::dumpUtf8(body)));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    QNetworkAccessManager nam;
};

// The stand-in as it starts: the console and detail demo data over the seeded release.
TEST_F(HarnessSeedTest, TheLatestPublishedReleaseStillServesTheSeededScenarioPackages) {
    devserver::seedHarnessConsole(*server);
    devserver::seedHarnessDetail(*server);
    const Json reply = testing_support::runTask(
        postAsync(server->apiBaseUrl() + "/workbench/queryHarnessRuntimeManifest",
                  Json{{"product", 1},
                       {"layer", "velmora"},
                       {"clientPlatform", "desktop"},
                       {"executionProfile", "full"},
                       {"languageType", 9},
                       {"merchant", server->settings().demoTenantCode.toStdString()}}));
    ASSERT_EQ(reply.value("code", Json()), 200) << reply.dump();
    const Json& manifest = reply["data"];
    EXPECT_EQ(manifest["manifestVersion"], "2026.03.02-published");
    QStringList ids;
    for (const Json& item : manifest["scenarios"])
        ids.append(QString::fromStdString(item["scenarioId"].get<std::string>()));
    EXPECT_EQ(ids, (QStringList{devserver::DemoScenarioPackage::id,
                                devserver::ZareveBenchScenarioPackage::id,
                                devserver::CreativeBenchScenarioPackage::id,
                                devserver::ScholarBenchScenarioPackage::id}));
}

}  // namespace
