#include "agent_benches/scholar/runtime/scholar_bench_contract.h"

#include <gtest/gtest.h>

#include "framework/core/errors.h"
#include "support/run_task.h"
#include "velmora/core/scenario/plugin/capability/scenario_capability_provider.h"
#include "velmora/core/scenario/plugin/capability/scenario_capability_registry.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"

namespace agent_benches {
namespace {

using framework::Json;
using testing_support::runTask;
using velmora::ScenarioCapabilityKind;

Json manifestJson() {
    Json providers = Json::object();
    for (const ScenarioCapabilityKind kind : velmora::kScenarioCapabilityKinds) {
        providers[velmora::scenarioCapabilityKindName(kind).toStdString()] =
            ScholarBenchContract::providerId(kind).toStdString();
    }
    providers["extra"] = "anything";  // not a kind: not looked at
    return {{"schemaVersion", 2},       {"scenarioId", "scholar-bench"},
            {"version", "0.2.0"},       {"domain", "research"},
            {"profileType", "project"}, {"hostScope", "assistant-desktop"},
            {"providers", providers}};
}

QString refusal(const Json& j) {
    try {
        validateScholarManifest(velmora::ScenarioPluginManifest::fromJson(j));
    } catch (const framework::StateError& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("accepted");
}

TEST(ScholarBenchContract, TheRegistryServesTheSevenProvidersForResearch) {
    const auto registry = createScholarScenarioCapabilityRegistry();
    const auto providers = registry->providers();
    ASSERT_EQ(providers.size(), 7);
    for (qsizetype i = 0; i < providers.size(); ++i) {
        const ScenarioCapabilityKind kind = velmora::kScenarioCapabilityKinds[size_t(i)];
        const velmora::ScenarioCapabilityDescriptor& d = providers[i]->descriptor();
        EXPECT_EQ(d.kind, kind);
        EXPECT_EQ(d.id, ScholarBenchContract::providerId(kind));
        EXPECT_EQ(d.owner, "scenario");
        EXPECT_TRUE(d.supportsDomain("research"));
        EXPECT_EQ(registry->resolve("research", d.id, kind), providers[i]);
        const std::unique_ptr<velmora::ScenarioResourceLease> lease =
            runTask(providers[i]->activate());
        EXPECT_EQ(lease->id(), d.id);
        runTask(lease->dispose());
        runTask(lease->dispose());
    }
    const auto policy = std::dynamic_pointer_cast<velmora::SideEffectPolicyProvider>(providers[5]);
    ASSERT_TRUE(policy);
    EXPECT_EQ(runTask(policy->evaluate()),
              (velmora::ScenarioPolicyDecision{true, QStringLiteral("scholar_draft_only")}));
}

TEST(ScholarBenchContract, TheManifestMustNameTheBenchsProviders) {
    EXPECT_EQ(refusal(manifestJson()), "accepted");
    Json otherScope = manifestJson();
    otherScope["hostScope"] = "web";
    otherScope["providers"]["renderer"] = "someone.else.v1";
    EXPECT_EQ(refusal(otherScope), "scholar_bench.manifest_contract_invalid");
    Json otherRenderer = manifestJson();
    otherRenderer["providers"]["renderer"] = "someone.else.v1";
    EXPECT_EQ(refusal(otherRenderer), "scholar_bench.provider_not_allowed:renderer");
    Json noArtifact = manifestJson();
    noArtifact["providers"].erase("artifact");
    EXPECT_EQ(refusal(noArtifact), "scholar_bench.provider_not_allowed:artifact");
}

TEST(ScholarBenchContract, ThePolicyKeepsAgentsToReadingProfilingAndDrafts) {
    const velmora::ToolAccessPolicy policy = ScholarBenchContract::baselinePolicy();
    EXPECT_TRUE(policy.allows("read_file"));
    EXPECT_TRUE(policy.allows("deliver_scholar_artifact"));
    EXPECT_FALSE(policy.allows("write_file"));
    EXPECT_TRUE(policy.deniedToolIds.isEmpty());
    EXPECT_EQ(policy.allowedToolIds.size(), 7);
    EXPECT_TRUE(policy.denialMessage("write_file").contains("scholar-bench.p3@2"));
}

}  // namespace
}  // namespace agent_benches
