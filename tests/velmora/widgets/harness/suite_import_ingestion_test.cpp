#include "velmora/widgets/harness/suite/suite_import_ingestion.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/resource/resource_urn.h"
#include "support/print_to.h"
#include "velmora/core/registry/kb_resource.h"

namespace {

using framework::Json;
namespace suite = velmora::suite_import;

QList<std::shared_ptr<models::Resource>> resourcesOf(const Json& document) {
    return suite::suiteManifestResources(models::HarnessSuiteManifest::fromJson(document));
}

TEST(SuiteImportIngestionTest, EveryEntryIsANodeUnderTheSuitesNamespace) {
    const Json document{
        {"suite", {{"id", "suite-1"}, {"group_id", "g1"}}},
        {"plugins",
         {{{"pluginId", "p1"}, {"version", "1.0.0"}, {"pluginName", "插件"}},
          {{"pluginId", "p2"}, {"version", "2.0.0"}, {"urn", "urn:drisk:plugin:other:p2@2.0.0"}}}},
        {"skills", {{{"skillId", "s1"}, {"version", "not-semver"}, {"status", 2}}}},
        {"scenarios", {{{"scenarioId", "c1"}, {"version", "1.0.0"}}}},
        {"kbs",
         {{{"kbId", "k1"}, {"version", "1.0.0"}, {"contentType", "index"}},
          {{"kbId", "k2"}, {"version", "1.0.0"}, {"contentType", "notes"}}}},
        {"agents",
         {{{"agentId", "a1"},
           {"version", "1.0.0"},
           {"status", 2},
           {"exposes", {"urn:drisk:skill:g1:s1@0.0.0"}},
           {"extension", {{"exposes", {"urn:drisk:skill:g1:other@1.0.0"}}, {"provides", {"x"}}}}},
          {{"agentId", "a2"},
           {"version", "1.0.0"},
           {"extension", {{"exposes", {"urn:drisk:skill:g1:kept@1.0.0"}}}}}}},
    };
    const auto resources = resourcesOf(document);
    QStringList urns;
    for (const auto& resource : resources) urns.append(resource->urn().toString());
    EXPECT_EQ(urns, (QStringList{"urn:drisk:plugin:g1:p1@1.0.0", "urn:drisk:plugin:other:p2@2.0.0",
                                 "urn:drisk:skill:g1:s1@0.0.0", "urn:drisk:kb:g1:k1@1.0.0",
                                 "urn:drisk:kb:g1:k2@1.0.0", "urn:drisk:agent:g1:a1@1.0.0",
                                 "urn:drisk:agent:g1:a2@1.0.0"}));
    EXPECT_EQ(resources[0]->metadata().displayName, QStringLiteral("插件"));
    EXPECT_EQ(resources[0]->origin().sourceId, QStringLiteral("suite-1"));
    EXPECT_TRUE(resources[0]->enabled());
    EXPECT_FALSE(resources[2]->enabled()) << "a skill of status 2";
    EXPECT_TRUE(resources[5]->enabled()) << "agents always";

    const auto kb = std::dynamic_pointer_cast<velmora::KbResource>(resources[3]);
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->kbId(), QStringLiteral("harness::g1::k1"));
    EXPECT_EQ(kb->contentType(), velmora::KbContentType::searchIndex);
    EXPECT_EQ(kb->localPath(), std::nullopt);
    EXPECT_EQ(std::dynamic_pointer_cast<velmora::KbResource>(resources[4])->contentType(),
              velmora::KbContentType::document);

    ASSERT_EQ(resources[5]->manifest().exposes.size(), 1);
    EXPECT_EQ(resources[5]->manifest().exposes[0].toString(),
              QStringLiteral("urn:drisk:skill:g1:s1@0.0.0"));
    EXPECT_EQ(resources[5]->manifest().provides, QList<QString>{QStringLiteral("x")});
    ASSERT_EQ(resources[6]->manifest().exposes.size(), 1);
    EXPECT_EQ(resources[6]->manifest().exposes[0].name(), QStringLiteral("kept"));
}

TEST(SuiteImportIngestionTest, ASuiteWithoutGroupUsesTheSystemNamespaceAndAnUnreadableOneNothing) {
    const auto resources = resourcesOf(
        Json{{"kbs", {{{"kbId", "kb-1"}, {"version", "1.0.0"}, {"contentType", "memory"}}}}});
    ASSERT_EQ(resources.size(), 1);
    EXPECT_EQ(resources[0]->urn().ns(), QStringLiteral("system"));
    EXPECT_EQ(std::dynamic_pointer_cast<velmora::KbResource>(resources[0])->kbId(),
              QStringLiteral("harness::system::kb-1"));
    EXPECT_TRUE(resourcesOf(Json{{"scenarios", {{{"scenarioId", "c"}}}}}).isEmpty());
    EXPECT_ANY_THROW(resourcesOf(Json{
        {"plugins",
         {{{"pluginId", "p"}, {"version", "1.0.0"}, {"extension", {{"rollout", "everyone"}}}}}}}));
}

}  // namespace
