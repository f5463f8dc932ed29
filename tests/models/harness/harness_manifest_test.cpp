#include "models/harness/harness_manifest.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/harness/harness_manifest_request.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models::HarnessManifest;

using models_test::j;

TEST(HarnessManifest, AnEmptyObjectReadsAsDefaultsAndWritesAllFifteenKeys) {
    const HarnessManifest m = HarnessManifest::fromJson(Json::object());
    EXPECT_FALSE(m.notModified);
    EXPECT_FALSE(m.manifestVersion || m.product || m.languageType || m.sign);
    EXPECT_TRUE(m.plugins.isEmpty() && m.skills.isEmpty() && m.scenarios.isEmpty() &&
                m.agentPolicies.isEmpty() && m.kbs.isEmpty() && m.skippedItems.isEmpty());
    EXPECT_EQ(m.toJson().dump(),
              R"({"notModified":false,"manifestVersion":null,"product":null,"layer":null,)"
              R"("clientPlatform":null,"executionProfile":null,"languageType":null,)"
              R"("ttlSeconds":null,"sign":null,"plugins":[],"skills":[],"scenarios":[],)"
              R"("agentPolicies":[],"kbs":[],"skippedItems":[]})");
    EXPECT_EQ(HarnessManifest::fromJson(j("[1]")), m);
}

TEST(HarnessManifest, ReadsLooseValues) {
    for (const char* flag : {R"("TRUE")", R"("1")", "1", "true"}) {
        const Json text = j((std::string(R"({"notModified":)") + flag + "}").c_str());
        EXPECT_TRUE(HarnessManifest::fromJson(text).notModified) << flag;
    }
    EXPECT_FALSE(HarnessManifest::fromJson(j(R"({"notModified":"yes"})")).notModified);
    EXPECT_EQ(HarnessManifest::fromJson(j(R"({"product":"3"})")).product, 3);
    EXPECT_FALSE(HarnessManifest::fromJson(j(R"({"product":3.0})")).product);
    EXPECT_FALSE(HarnessManifest::fromJson(j(R"({"product":"abc"})")).product);

    const HarnessManifest m = HarnessManifest::fromJson(j(R"({
        "sign": "sig-1",
        "plugins": [1, {"pluginId": "p", "enabled": "yes", "artifactUrl": "https://h/p.zip",
                        "artifactSha256": "ab"}],
        "skills": [{"skillId": "s", "enabled": "0", "packageUrl": "", "artifactUrl": "x"}],
        "scenarios": [{"scenarioId": "c", "skillScope": "text", "ui": {"1": true}, "sizeBytes": 10.5}],
        "kbs": [{"kbId": 7, "provides": ["kb.search"]}],
        "agentPolicies": [{"agentId": "a", "tools": ["a", null, 3]}],
        "skippedItems": [{"itemType": "plugin", "reason": "capability_mismatch"}]})"));
    ASSERT_EQ(m.plugins.size(), 2);
    EXPECT_TRUE(m.plugins[0].pluginId.isEmpty());
    EXPECT_TRUE(m.plugins[0].enabled);
    EXPECT_EQ(m.plugins[1].pluginId, u"p");
    EXPECT_TRUE(m.plugins[1].enabled) << "an unknown text keeps the default";
    EXPECT_EQ(m.plugins[1].packageUrl, QStringLiteral("https://h/p.zip"));
    EXPECT_EQ(m.plugins[1].sha256, QStringLiteral("ab"));
    EXPECT_FALSE(m.skills[0].enabled);
    EXPECT_FALSE(m.skills[0].packageUrl) << "an empty packageUrl does not fall back";
    EXPECT_FALSE(m.scenarios[0].skillScope);
    EXPECT_EQ(m.scenarios[0].ui, j(R"({"1": true})"));
    EXPECT_FALSE(m.scenarios[0].sizeBytes);
    EXPECT_EQ(m.kbs[0].kbId, u"7");
    EXPECT_EQ(m.agentPolicies[0].tools, (QList<QString>{"a", "3"}));
    EXPECT_EQ(m.skippedItems[0].reason, QStringLiteral("capability_mismatch"));
    EXPECT_EQ(HarnessManifest::fromJson(m.toJson()), m);
    EXPECT_EQ(m.toJson()["sign"], "sig-1");
}

TEST(HarnessManifestItems, WriteOptionalKeysOnlyWhenSetAndNeverTheArtifactNames) {
    const Json plugin = models::HarnessPluginItem::fromJson(
                            j(R"({"pluginId":"p","artifactUrl":"u","artifactSha256":"d"})"))
                            .toJson();
    EXPECT_EQ(
        plugin.dump(),
        R"({"pluginId":"p","version":null,"packageUrl":"u","sha256":"d",)"
        R"("requiredCapabilities":[],"allowedPlatforms":[],"required":false,"enabled":true})");
    const Json withUrn =
        models::HarnessKbItem::fromJson(j(R"({"kbId":"k","urn":"urn:drisk:kb:a:k@1.0.0"})"))
            .toJson();
    EXPECT_EQ(withUrn.dump(),
              R"({"kbId":"k","version":null,"packageUrl":null,"sha256":null,"provides":[],)"
              R"("enabled":true,"urn":"urn:drisk:kb:a:k@1.0.0"})");
    EXPECT_EQ(models::HarnessAgentPolicy::fromJson(Json::object()).toJson().size(), 20u);
    EXPECT_EQ(models::HarnessScenarioItem::fromJson(Json::object()).toJson().size(), 15u);
}

TEST(QueryHarnessManifestRequest, WritesEveryKeyInOrder) {
    models::QueryHarnessManifestRequest request;
    request.product = 1;
    request.layer = QStringLiteral("velmora");
    request.clientPlatform = QStringLiteral("desktop");
    request.executionProfile = QStringLiteral("full");
    request.languageType = 9;
    request.capabilities = {QStringLiteral("local_fs")};
    EXPECT_EQ(request.toJson().dump(),
              R"({"product":1,"layer":"velmora","clientPlatform":"desktop",)"
              R"("executionProfile":"full","languageType":9,"deviceId":null,)"
              R"("currentManifestVersion":null,"capabilities":["local_fs"],"appVersion":null,)"
              R"("merchant":null,"channel":null})");
}

}  // namespace
