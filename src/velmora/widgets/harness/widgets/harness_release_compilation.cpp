#include "velmora/widgets/harness/widgets/harness_release_compilation.h"

#include <initializer_list>

#include "framework/core/json/json.h"

namespace velmora {

namespace {

using framework::Json;

// The object elements under each of `keys` of every readable content, in order.
Json mergePolicyItems(const QList<models::HarnessPolicy>& policies,
                      std::initializer_list<const char*> keys) {
    Json merged = Json::array();
    for (const models::HarnessPolicy& policy : policies) {
        if (!policy.contentJson || policy.contentJson->isEmpty()) continue;
        const std::optional<Json> content = framework::json::tryParse(policy.contentJson->toUtf8());
        if (!content || !content->is_object()) continue;
        for (const char* key : keys) {
            const auto list = content->find(key);
            if (list == content->end() || !list->is_array()) continue;
            for (const Json& element : *list) {
                if (element.is_object()) merged.push_back(element);
            }
        }
    }
    return merged;
}

}  // namespace

Json compileCurrentPoliciesManifest(const HarnessContextPolicies& policies) {
    Json manifest = Json::object();
    manifest["plugins"] = mergePolicyItems(policies.plugin, {"plugins"});
    manifest["skills"] = mergePolicyItems(policies.skill, {"skills"});
    manifest["agentPolicies"] = mergePolicyItems(policies.agent, {"agents", "agentPolicies"});
    manifest["scenarios"] = mergePolicyItems(policies.scenario, {"scenarios"});
    return manifest;
}

}  // namespace velmora
