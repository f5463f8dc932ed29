#include "velmora/widgets/harness/widgets/harness_release_compilation.h"

#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "support/print_to.h"

namespace {

using framework::Json;

models::HarnessPolicy storedPolicy(std::optional<QString> content,
                                   const char* platform = "desktop") {
    models::HarnessPolicy policy;
    policy.contentJson = std::move(content);
    policy.clientPlatform = QString::fromUtf8(platform);
    return policy;
}

models::HarnessPolicy storedPolicy(const char* content, const char* platform = "desktop") {
    return storedPolicy(QString::fromUtf8(content), platform);
}

TEST(HarnessReleaseCompilationTest, NoPoliciesGiveFourEmptyLists) {
    EXPECT_EQ(framework::json::dump(velmora::compileCurrentPoliciesManifest({})),
              QStringLiteral(R"({"plugins":[],"skills":[],"agentPolicies":[],"scenarios":[]})"));
}

TEST(HarnessReleaseCompilationTest, ItemsAreConcatenatedAsStored) {
    velmora::HarnessContextPolicies policies;
    policies.plugin = {
        storedPolicy(R"({"plugins": [{"pluginId": "a", "enabled": false, "extra": {"n": [1]}},
                                   "text", 3]})"),
        storedPolicy("not json"),
        storedPolicy(std::nullopt),
        storedPolicy(""),
        storedPolicy(R"([{"pluginId": "x"}])"),
        storedPolicy(R"({"plugins": {"pluginId": "x"}})"),
        storedPolicy(R"({"plugins": [{"pluginId": "a"}, {"pluginId": "b"}]})", "mobile"),
    };
    policies.skill = {
        storedPolicy(R"({"plugins": [{"pluginId": "s"}], "skills": [{"skillId": "k"}]})")};
    policies.agent = {storedPolicy(R"({"agentPolicies": [{"agentId": "late"}],
                                     "agents": [{"agentId": "early"}]})"),
                      storedPolicy(R"({"agentPolicies": [{"agentId": "only"}]})")};
    policies.scenario = {storedPolicy(R"({"scenarios": [{"scenarioId": "sc", "version": 2}]})")};
    const Json manifest = velmora::compileCurrentPoliciesManifest(policies);
    EXPECT_EQ(framework::json::dump(manifest),
              QStringLiteral(R"({"plugins":[{"pluginId":"a","enabled":false,"extra":{"n":[1]}},)"
                             R"({"pluginId":"a"},{"pluginId":"b"}],)"
                             R"("skills":[{"skillId":"k"}],)"
                             R"("agentPolicies":[{"agentId":"early"},{"agentId":"late"},)"
                             R"({"agentId":"only"}],)"
                             R"("scenarios":[{"scenarioId":"sc","version":2}]})"));
}

}  // namespace
