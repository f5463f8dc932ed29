#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/harness/harness_log_requests.h"
#include "models/harness/harness_package_requests.h"
#include "models/harness/harness_release_requests.h"
#include "models/harness/harness_runtime_requests.h"
#include "support/print_to.h"

namespace {

TEST(HarnessRequests, WriteTheirKeysAlwaysOrWhenSet) {
    models::SaveHarnessSkillPackageRequest skill;
    skill.skillId = QStringLiteral("s");
    EXPECT_EQ(skill.toJson().dump(),
              R"({"skillId":"s","version":null,"groupId":null,"artifactUrl":null,)"
              R"("artifactSha256":null,"signature":null,"requiredCapabilitiesJson":null,)"
              R"("allowedPlatformsJson":null,"sizeBytes":null,"status":1})");
    skill.id = 12;
    EXPECT_EQ(skill.toJson().begin().key(), "id");
    EXPECT_EQ(skill.toJson()["id"], 12);
    models::SaveHarnessPluginPackageRequest plugin;
    EXPECT_TRUE(plugin.toJson().contains("pluginId"));

    models::SaveHarnessScenarioPackageRequest scenario;
    const auto written = scenario.toJson();
    for (const char* key : {"id", "scenario", "outputJson", "uiJson", "workflowJson",
                            "dependenciesJson", "extensionJson"}) {
        EXPECT_FALSE(written.contains(key)) << key;
    }
    EXPECT_TRUE(written.contains("signature") && written["signature"].is_null());
    scenario.uiJson = QStringLiteral("{}");
    EXPECT_EQ(scenario.toJson()["uiJson"], "{}");

    models::QueryHarnessSkillPackagesRequest query;
    query.pageSize = 50;
    EXPECT_EQ(query.toJson().dump(),
              R"({"skillId":null,"groupId":null,"status":null,"pageNo":null,"pageSize":50})");
    EXPECT_EQ(models::QueryHarnessKbPackagesRequest{}.toJson().dump(),
              R"({"suiteId":null,"merchant":null,"pageNo":null,"pageSize":20})");
    EXPECT_EQ(models::DeleteHarnessScenarioPackageRequest{3}.toJson().dump(), R"({"id":3})");
}

TEST(HarnessRequests, WriteReleasesRollbacksAndSimulationsAsTheServerExpects) {
    models::SaveHarnessReleaseRequest save;
    save.releaseChannel = QStringLiteral("stable");
    const auto release = save.toJson();
    EXPECT_FALSE(release.contains("id"));
    EXPECT_TRUE(release["rolloutRule"].is_null() && release["operatorId"].is_null());
    EXPECT_EQ(release["status"], 1);
    EXPECT_EQ(release["releaseChannel"], "stable");
    EXPECT_EQ(release["channel"], "stable");

    models::RollbackHarnessReleaseRequest rollback;
    rollback.releaseId = 4;
    EXPECT_EQ(rollback.toJson().dump(), R"({"releaseId":4,"reason":null})");
    EXPECT_EQ(models::PublishHarnessReleaseRequest{}.toJson().size(), 5u);

    models::QueryHarnessManifestDeltaRequest delta;
    delta.platforms = {QStringLiteral("desktop")};
    EXPECT_EQ(delta.toJson().dump(),
              R"({"product":0,"layer":null,"languageType":0,"platforms":["desktop"],)"
              R"("baselineManifestVersion":null,"channel":"stable"})");
    EXPECT_EQ(models::QueryHarnessManifestPreviewRequest{}.toJson()["channel"], "stable");
    EXPECT_EQ(models::QueryHarnessMetricsRequest{}.toJson().size(), 6u);
    EXPECT_EQ(models::QueryHarnessAuditLogsRequest{}.toJson().size(), 7u);
    EXPECT_EQ(models::QueryHarnessOperationsRequest{}.toJson().size(), 9u);
    EXPECT_EQ(models::ImportHarnessManifestRequest{}.toJson().begin().key(), "manifest");
    const auto report = models::SaveHarnessSyncReportRequest{}.toJson();
    EXPECT_EQ(report.size(), 12u);
    EXPECT_TRUE(report["detail"].is_null());
}

}  // namespace
