#include "models/api/harness_api.h"

#include <gtest/gtest.h>

#include "framework/config/config.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "models/json_literal.h"
#include "support/log_capture.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models_test::j;
using testing_support::runTask;

class HarnessApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        api = std::make_shared<models::HarnessApi>(dioClient);
    }

    void loginAdmin() { loginAs(server->settings().adminPhone, server->settings().adminPassword); }

    Json lastBody(const char* name) {
        const auto requests = server->requestsTo(QStringLiteral("/workbench/") + name);
        return requests.isEmpty() ? Json() : requests.last().body;
    }

    void answerWith(const char* name, const char* data) {
        devserver::Fault fault;
        fault.body = QByteArray(R"({"code":200,"errorMsg":null,"data":)") + data + '}';
        server->injectFault(QStringLiteral("/workbench/") + name, fault);
    }

    std::shared_ptr<models::HarnessApi> api;
};

TEST_F(HarnessApiTest, AdministratorSavesQueriesAndDeletesPackages) {
    loginAdmin();
    models::SaveHarnessSkillPackageRequest save;
    save.skillId = QStringLiteral("summary");
    save.version = QStringLiteral("1.0.0");
    save.requiredCapabilitiesJson = QStringLiteral(R"(["shell"])");
    save.sizeBytes = 12;
    const models::HarnessSkillPackage stored = runTask(api->saveHarnessSkillPackage(save));
    ASSERT_TRUE(stored.id);
    EXPECT_EQ(stored.skillId, QStringLiteral("summary"));
    EXPECT_EQ(stored.requiredCapabilitiesJson, QStringLiteral(R"(["shell"])"));
    EXPECT_TRUE(stored.createdAt);
    const Json sent = lastBody("saveHarnessSkillPackage");
    EXPECT_FALSE(sent.contains("id"));
    EXPECT_TRUE(sent["signature"].is_null());

    save.id = stored.id;
    save.version = QStringLiteral("1.1.0");
    EXPECT_EQ(runTask(api->saveHarnessSkillPackage(save)).version, QStringLiteral("1.1.0"));
    EXPECT_EQ(lastBody("saveHarnessSkillPackage").begin().key(), "id");

    models::QueryHarnessSkillPackagesRequest query;
    query.pageNo = 1;
    const auto all = runTask(api->queryHarnessSkillPackages(query));
    EXPECT_EQ(all.total, 2) << "the seeded package and the new one";
    EXPECT_EQ(all.items[0].sizeBytes, 2048) << "the seed sends its numbers as texts";
    EXPECT_EQ(all.items[0].status, 1);
    query.packageId = QStringLiteral("summary");
    const auto one = runTask(api->queryHarnessSkillPackages(query));
    ASSERT_EQ(one.items.size(), 1);
    EXPECT_EQ(lastBody("queryHarnessSkillPackages").dump(),
              R"({"skillId":"summary","groupId":null,"status":null,"pageNo":1,"pageSize":20})");

    EXPECT_TRUE(runTask(api->deleteHarnessSkillPackage({*stored.id})));
    EXPECT_FALSE(runTask(api->deleteHarnessSkillPackage({*stored.id})));

    const auto audit = runTask(api->queryHarnessAuditLogs({}));
    ASSERT_GE(audit.items.size(), 3);
    EXPECT_EQ(audit.items[0].action, QStringLiteral("create"));
    EXPECT_FALSE(audit.items[0].before);
    EXPECT_TRUE(audit.items[0].after);
    EXPECT_EQ(audit.items[2].action, QStringLiteral("delete"));
}

TEST_F(HarnessApiTest, ScenarioAndPluginPackagesAndAgentResourcesAreKeptToo) {
    loginAdmin();
    models::SaveHarnessScenarioPackageRequest scenario;
    scenario.scenarioId = QStringLiteral("triage");
    scenario.uiJson = QStringLiteral(R"({"screens":[]})");
    const auto stored = runTask(api->saveHarnessScenarioPackage(scenario));
    EXPECT_EQ(stored.uiJson, QStringLiteral(R"({"screens":[]})"));
    EXPECT_FALSE(lastBody("saveHarnessScenarioPackage").contains("outputJson"));
    EXPECT_EQ(runTask(api->queryHarnessScenarioPackages({})).items.size(), 1);
    EXPECT_TRUE(runTask(api->deleteHarnessScenarioPackage({*stored.id})));
    EXPECT_TRUE(runTask(api->queryHarnessScenarioPackages({})).items.isEmpty());

    const auto plugins = runTask(api->queryHarnessPluginPackages({}));
    ASSERT_EQ(plugins.items.size(), 1);
    EXPECT_EQ(plugins.items[0].pluginId, QStringLiteral("clinical-tools"));

    models::ImportHarnessManifestRequest import;
    import.manifest = j(R"({"suite":{"id":"s2"},"agents":[{"agentId":"triage-agent",
        "exposes":["urn:drisk:skill:s2:triage@1.0.0"],"triggers":[{"type":"keyword"}]}]})");
    EXPECT_EQ(runTask(api->importHarnessManifest(import)).agents.inserted, 1);
    const auto agents = runTask(api->queryHarnessAgentResources({.suiteId = QStringLiteral("s2")}));
    ASSERT_EQ(agents.items.size(), 1);
    EXPECT_EQ(agents.items[0].exposes.size(), 1);
    EXPECT_EQ(agents.items[0].triggers.size(), 1);
}

TEST_F(HarnessApiTest, AWriteOfAnUnknownIdOrByAnotherAccountReachesTheCallerAfterTheErrorReport) {
    login();
    models::SaveHarnessPluginPackageRequest save;
    save.pluginId = QStringLiteral("p");
    EXPECT_THROW(runTask(api->saveHarnessPluginPackage(save)), framework::DriskDioException);
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("无权修改 Harness 配置")));

    loginAdmin();
    save.id = 999;
    try {
        runTask(api->saveHarnessPluginPackage(save));
        ADD_FAILURE() << "an unknown id was saved";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("记录不存在"));
    }
    models::PublishHarnessReleaseRequest publish;
    publish.id = 999;
    EXPECT_THROW(runTask(api->publishHarnessRelease(publish)), framework::DriskDioException);
}

TEST_F(HarnessApiTest, RuntimeManifestsComeFromThePublishedReleaseOfTheContext) {
    login();
    models::QueryHarnessManifestRequest request;
    request.product = 1;
    request.layer = QStringLiteral("velmora");
    request.clientPlatform = QStringLiteral("desktop");
    request.executionProfile = QStringLiteral("full");
    request.languageType = 9;
    request.merchant = server->settings().demoTenantCode;
    const models::HarnessManifest manifest = runTask(api->queryHarnessManifest(request));
    EXPECT_FALSE(manifest.notModified);
    EXPECT_EQ(manifest.manifestVersion, QStringLiteral("2026.01.1"));
    ASSERT_EQ(manifest.plugins.size(), 1);
    EXPECT_TRUE(manifest.plugins[0].enabled) << "\"1\" reads as true";
    EXPECT_EQ(manifest.skills[0].skillId, u"pdf-reader");

    request.currentManifestVersion = manifest.manifestVersion;
    EXPECT_TRUE(runTask(api->queryHarnessManifest(request)).notModified);

    request.languageType = 3;
    request.currentManifestVersion.reset();
    const auto none = runTask(api->queryHarnessManifest(request));
    EXPECT_FALSE(none.manifestVersion);
    EXPECT_TRUE(none.plugins.isEmpty());

    models::QueryHarnessManifestByLanguagesRequest byLanguages;
    byLanguages.product = 1;
    byLanguages.layer = QStringLiteral("velmora");
    byLanguages.clientPlatform = QStringLiteral("desktop");
    byLanguages.executionProfile = QStringLiteral("full");
    byLanguages.languageTypes = {9, 3};
    const auto multi = runTask(api->queryHarnessManifestByLanguages(byLanguages));
    ASSERT_EQ(multi.manifests.size(), 1);
    EXPECT_EQ(multi.manifests[0].languageType, 9);
}

TEST_F(HarnessApiTest, ReleasesMoveFromDraftToPublishedToRolledBack) {
    loginAdmin();
    models::SaveHarnessReleaseRequest save;
    save.manifestVersion = QStringLiteral("2026.02.1");
    save.product = 1;
    save.layer = QStringLiteral("velmora");
    save.clientPlatform = QStringLiteral("desktop");
    save.executionProfile = QStringLiteral("full");
    save.languageType = 10;
    save.releaseChannel = QStringLiteral("stable");
    save.manifest = j(R"({"plugins":[]})");
    const auto draft = runTask(api->saveHarnessGlobalRelease(save));
    EXPECT_EQ(draft.status, 1);
    EXPECT_EQ(draft.manifest, j(R"({"plugins":[]})"));
    const Json sent = lastBody("saveHarnessGlobalRelease");
    EXPECT_EQ(sent["channel"], "stable");
    EXPECT_TRUE(sent["rolloutRule"].is_null() && sent["operatorId"].is_null());

    models::PublishHarnessReleaseRequest publish;
    publish.id = *draft.id;
    publish.publishMode = QStringLiteral("gray");
    publish.grayPercent = 20;
    const auto published = runTask(api->publishHarnessRelease(publish));
    EXPECT_EQ(published.status, 2);
    ASSERT_TRUE(published.rolloutRule);
    EXPECT_EQ((*published.rolloutRule)["grayPercent"], 20);

    const auto manifestReleases = runTask(api->queryHarnessManifestReleases({}));
    EXPECT_EQ(manifestReleases.total, 2) << "the seeded release and this one, both published";
    EXPECT_TRUE(runTask(api->queryHarnessManifestReleases({}))
                    .items[0]
                    .manifest.value_or(Json())
                    .contains("plugins"))
        << "the seed's manifest is JSON text";

    const auto second = runTask(api->saveHarnessRelease(save));
    models::RollbackHarnessReleaseRequest rollback;
    rollback.releaseId = *draft.id;
    rollback.targetReleaseId = second.id;
    rollback.reason = QStringLiteral("回退");
    EXPECT_EQ(runTask(api->rollbackHarnessRelease(rollback)).status, 3);
    models::QueryHarnessReleasesRequest query;
    query.languageType = 10;
    query.status = 2;
    const auto now = runTask(api->queryHarnessReleases(query));
    ASSERT_EQ(now.items.size(), 1);
    EXPECT_EQ(now.items[0].id, second.id);
}

TEST_F(HarnessApiTest, PoliciesRulesAndNamespacesAreStored) {
    loginAdmin();
    models::SaveHarnessAgentPolicyRequest agentPolicy;
    agentPolicy.policyKey = QStringLiteral("default");
    agentPolicy.product = 1;
    agentPolicy.layer = QStringLiteral("velmora");
    agentPolicy.languageType = 9;
    agentPolicy.agentId = QStringLiteral("summary");
    agentPolicy.tools = {QStringLiteral("fs"), QStringLiteral("shell")};
    const auto storedPolicy = runTask(api->saveHarnessAgentPolicy(agentPolicy));
    EXPECT_EQ(storedPolicy.toolsJson, QStringLiteral(R"(["fs","shell"])"));
    EXPECT_EQ(runTask(api->saveHarnessAgentPolicy(agentPolicy)).version, 2);
    models::QueryHarnessAgentPoliciesRequest policies;
    policies.product = 1;
    policies.layer = QStringLiteral("velmora");
    EXPECT_EQ(runTask(api->queryHarnessAgentPolicies(policies)).total, 1);

    models::SaveHarnessPolicyRequest global;
    global.policyKey = QStringLiteral("limits");
    global.product = 1;
    global.policyType = QStringLiteral("agent");
    global.contentJson = QStringLiteral(R"({"maxTurns":8})");
    const auto storedGlobal = runTask(api->saveHarnessGlobalPolicy(global));
    models::QueryHarnessPoliciesRequest globals;
    globals.product = 1;
    globals.policyType = QStringLiteral("agent");
    EXPECT_EQ(runTask(api->queryHarnessPolicies(globals)).items.size(), 1);
    EXPECT_TRUE(runTask(api->deleteHarnessPolicy({*storedGlobal.id})));

    models::SaveHarnessRoutingRuleRequest rule;
    rule.product = 1;
    rule.routeKey = QStringLiteral("triage");
    rule.conditionExpr = QStringLiteral("lang == 9");
    EXPECT_EQ(runTask(api->saveHarnessRoutingRule(rule)).routeKey, QStringLiteral("triage"));
    EXPECT_EQ(runTask(api->queryHarnessRoutingRules({.product = 1})).total, 1);

    models::SaveHarnessNamespaceRequest ns;
    ns.product = 1;
    ns.namespaceKey = QStringLiteral("clinic");
    EXPECT_EQ(runTask(api->saveHarnessNamespace(ns)).namespaceKey, QStringLiteral("clinic"));
    EXPECT_EQ(runTask(api->queryHarnessNamespaces({.product = 1})).items.size(), 1);
}

TEST_F(HarnessApiTest, SyncReportsFeedTheOperationLogAndTheMetrics) {
    const QString token = login();
    models::SaveHarnessSyncReportRequest report;
    report.operationId = QStringLiteral("harness-1-windows");
    report.product = 1;
    report.capabilities = {QStringLiteral("local_fs"), QStringLiteral("shell")};
    report.result = QStringLiteral("SUCCESS");
    report.detail = j(R"({"installed":1,"upgraded":0,"skipped":0,"failed":0})");
    const models::HarnessClientSyncLog log = runTask(api->saveHarnessSyncReport(report));
    EXPECT_EQ(log.capabilities, (QList<QString>{"local_fs", "shell"}));
    EXPECT_EQ(log.detail, report.detail);
    EXPECT_EQ(log.userId, server->database().demoAccountId());

    const auto operations = runTask(api->queryHarnessOperations({.product = 1}));
    ASSERT_EQ(operations.items.size(), 1);
    EXPECT_EQ(operations.items[0].result, QStringLiteral("SUCCESS"));
    const auto metrics = runTask(api->queryHarnessMetrics({.product = 1}));
    ASSERT_EQ(metrics.points.size(), 1);
    EXPECT_EQ(metrics.points[0].successRate, 1.0);
}

TEST_F(HarnessApiTest, ImportsASuiteOrRehearsesIt) {
    loginAdmin();
    models::ImportHarnessManifestRequest import;
    import.manifest = j(R"({"suite":{"id":"s1","merchant":"demo"},
        "skills":[{"skillId":"triage","version":"1.0.0"},{"version":"2"}],
        "kbs":[{"kbId":"guide","version":"1"}]})");
    import.dryRun = true;
    const auto rehearsal = runTask(api->importHarnessManifest(import));
    EXPECT_EQ(rehearsal.skills.inserted, 1);
    EXPECT_EQ(rehearsal.skills.errors.size(), 1);
    EXPECT_EQ(rehearsal.kbs.inserted, 1);
    EXPECT_EQ(runTask(api->queryHarnessKbPackages({})).total, 0) << "a dry run stores nothing";

    import.dryRun = false;
    EXPECT_EQ(runTask(api->importHarnessManifest(import)).skills.inserted, 1);
    EXPECT_EQ(runTask(api->importHarnessManifest(import)).skills.skipped, 1);
    const auto kbs = runTask(api->queryHarnessKbPackages({.suiteId = QStringLiteral("s1")}));
    ASSERT_EQ(kbs.items.size(), 1);
    EXPECT_EQ(kbs.items[0].kbId, QStringLiteral("guide"));

    import.manifest = j(R"({"suite":"s1"})");
    EXPECT_THROW(runTask(api->importHarnessManifest(import)), framework::DriskDioException);
}

// A new version of a stored package is stored beside the versions the registry holds: the
// import replaces none of them, and a version it already holds is skipped.
TEST_F(HarnessApiTest, AnImportedNewVersionJoinsTheVersionsOfItsPackage) {
    loginAdmin();
    models::ImportHarnessManifestRequest import;
    const auto importVersion = [&](const char* version) {
        import.manifest = j(R"({"suite":{"id":"s3"},"skills":[{"skillId":"versioned"}]})");
        import.manifest["skills"][0]["version"] = version;
        return runTask(api->importHarnessManifest(import)).skills;
    };
    EXPECT_EQ(importVersion("1.0.0").inserted, 1);
    EXPECT_EQ(importVersion("1.1.0").updated, 1);
    EXPECT_EQ(importVersion("1.2.0").updated, 1);
    EXPECT_EQ(importVersion("1.1.0").skipped, 1) << "a stored version that is not the first";

    models::QueryHarnessSkillPackagesRequest query;
    query.packageId = QStringLiteral("versioned");
    QStringList versions;
    for (const auto& item : runTask(api->queryHarnessSkillPackages(query)).items)
        versions << item.version.value_or(QString());
    versions.sort();
    EXPECT_EQ(versions, (QStringList{"1.0.0", "1.1.0", "1.2.0"}));
}

TEST_F(HarnessApiTest, PreviewAndDeltaWorkOutEachPlatformsPackages) {
    login();
    models::QueryHarnessManifestPreviewRequest preview;
    preview.product = 1;
    preview.languageType = 9;
    preview.platforms = {QStringLiteral("desktop"), QStringLiteral("mobile")};
    const auto simulated = runTask(api->queryHarnessManifestPreview(preview));
    EXPECT_EQ(lastBody("queryHarnessManifestPreview")["channel"], "stable");
    ASSERT_EQ(simulated.platforms.size(), 2);
    const auto& mobile = simulated.platforms[1].second.packages;
    const auto skill = std::find_if(mobile.begin(), mobile.end(),
                                    [](const auto& p) { return p.id == u"pdf-reader"; });
    ASSERT_NE(skill, mobile.end());
    EXPECT_EQ(skill->action, u"skipped");
    EXPECT_EQ(skill->skipReason, QStringLiteral("platform_mismatch"));

    models::QueryHarnessManifestDeltaRequest delta;
    delta.product = 1;
    delta.languageType = 9;
    delta.platforms = {QStringLiteral("desktop")};
    delta.baselineManifestVersion = QStringLiteral("2026.01.1");
    const auto compared = runTask(api->queryHarnessManifestDelta(delta));
    for (const auto& item : compared.platforms[0].second.packages) {
        EXPECT_EQ(item.action, u"no_change") << item.id.toStdString();
        EXPECT_EQ(item.baselineVersion, item.version);
    }
}

TEST_F(HarnessApiTest, DataOfTheWrongShapeGivesEmptyRecordsAndFalse) {
    login();
    for (const char* data : {"[1]", "5", R"("x")"}) {
        answerWith("queryHarnessGlobalMetrics", data);
        EXPECT_EQ(runTask(api->queryHarnessMetrics({})), models::HarnessMetricsResponse{}) << data;
    }
    answerWith("saveHarnessGlobalPolicy", R"([{"id":1}])");
    {
        testing_support::LogCapture log;
        EXPECT_EQ(runTask(api->saveHarnessGlobalPolicy({})), models::HarnessPolicy{});
        EXPECT_TRUE(log.contains(QStringLiteral("saveHarnessGlobalPolicy")))
            << "an odd reply to a save is logged with its endpoint";
    }
    answerWith("queryHarnessGlobalPolicies", R"([{"id":1}])");
    const auto page = runTask(api->queryHarnessPolicies({}));
    EXPECT_TRUE(page.items.isEmpty());
    EXPECT_FALSE(page.total);
    answerWith("queryHarnessGlobalNamespaces", R"({"1":{"id":1},"list":[{"id":"3"}]})");
    EXPECT_EQ(runTask(api->queryHarnessNamespaces({})).items[0].id, 3);

    const struct {
        const char* data;
        bool result;
    } booleans[] = {{"true", true},        {"1", true},         {R"("true")", true},
                    {R"("TRUE")", true},   {R"("1")", true},    {"false", false},
                    {"0", false},          {"2", false},        {R"("0")", false},
                    {R"("false")", false}, {R"("yes")", false}, {R"({"ok":true})", false}};
    for (const auto& c : booleans) {
        answerWith("deleteHarnessPluginPackage", c.data);
        EXPECT_EQ(runTask(api->deleteHarnessPluginPackage({1})), c.result) << c.data;
    }

    devserver::Fault failure;
    failure.envelopeCode = 500;
    failure.errorMsg = QStringLiteral("服务繁忙");
    server->injectFault(QStringLiteral("/workbench/queryHarnessGlobalMetrics"), failure);
    try {
        runTask(api->queryHarnessMetrics({}));
        ADD_FAILURE() << "an error envelope was read as data";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("服务繁忙"));
    }
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("服务繁忙")));
}

TEST_F(HarnessApiTest, EachCallGoesToTheCurrentEnvironment) {
    login();
    framework::Config::baseUrl = QStringLiteral("http://127.0.0.1:1/api/v1");
    EXPECT_THROW(runTask(api->queryHarnessMetrics({})), framework::DriskDioException);
    framework::Config::baseUrl = server->apiBaseUrl();
    EXPECT_NO_THROW(runTask(api->queryHarnessMetrics({})));
}

}  // namespace
