#include "models/harness/harness_policy_records.h"

#include "framework/core/json/json_fields.h"
#include "models/harness/harness_values.h"

namespace models {

namespace {

using framework::Json;
using framework::json::fields;
using framework::json::readWith;
namespace r = harness_read;

using StoredPolicy = HarnessPolicy;
constexpr auto kStoredPolicyFields = fields<StoredPolicy>(
    "HarnessPolicy", readWith("id", &StoredPolicy::id, &r::intOrNone),
    readWith("policyKey", &StoredPolicy::policyKey, &r::textOrNone),
    readWith("product", &StoredPolicy::product, &r::intOrNone),
    readWith("merchant", &StoredPolicy::merchant, &r::textOrNone),
    readWith("layer", &StoredPolicy::layer, &r::textOrNone),
    readWith("scene", &StoredPolicy::scene, &r::textOrNone),
    readWith("policyType", &StoredPolicy::policyType, &r::textOrNone),
    readWith("languageType", &StoredPolicy::languageType, &r::intOrNone),
    readWith("clientPlatform", &StoredPolicy::clientPlatform, &r::textOrNone),
    readWith("executionProfile", &StoredPolicy::executionProfile, &r::textOrNone),
    readWith("contentJson", &StoredPolicy::contentJson, &r::textOrNone),
    readWith("priority", &StoredPolicy::priority, &r::intOrNone),
    readWith("status", &StoredPolicy::status, &r::intOrNone),
    readWith("createdAt", &StoredPolicy::createdAt, &r::intOrNone),
    readWith("updatedAt", &StoredPolicy::updatedAt, &r::intOrNone));

using StoredAgentPolicy = HarnessAgentPolicyRecord;
constexpr auto kStoredAgentPolicyFields = fields<StoredAgentPolicy>(
    "HarnessAgentPolicyRecord", readWith("id", &StoredAgentPolicy::id, &r::intOrNone),
    readWith("policyKey", &StoredAgentPolicy::policyKey, &r::textOrNone),
    readWith("product", &StoredAgentPolicy::product, &r::intOrNone),
    readWith("merchant", &StoredAgentPolicy::merchant, &r::textOrNone),
    readWith("layer", &StoredAgentPolicy::layer, &r::textOrNone),
    readWith("clientPlatform", &StoredAgentPolicy::clientPlatform, &r::textOrNone),
    readWith("executionProfile", &StoredAgentPolicy::executionProfile, &r::textOrNone),
    readWith("scene", &StoredAgentPolicy::scene, &r::textOrNone),
    readWith("languageType", &StoredAgentPolicy::languageType, &r::intOrNone),
    readWith("agentId", &StoredAgentPolicy::agentId, &r::textOrNone),
    readWith("agentName", &StoredAgentPolicy::agentName, &r::textOrNone),
    readWith("icon", &StoredAgentPolicy::icon, &r::textOrNone),
    readWith("toolsJson", &StoredAgentPolicy::toolsJson, &r::textOrNone),
    readWith("skillsJson", &StoredAgentPolicy::skillsJson, &r::textOrNone),
    readWith("deniedToolsJson", &StoredAgentPolicy::deniedToolsJson, &r::textOrNone),
    readWith("requiredCapabilitiesJson", &StoredAgentPolicy::requiredCapabilitiesJson,
             &r::textOrNone),
    readWith("model", &StoredAgentPolicy::model, &r::textOrNone),
    readWith("mode", &StoredAgentPolicy::mode, &r::textOrNone),
    readWith("priority", &StoredAgentPolicy::priority, &r::intOrNone),
    readWith("status", &StoredAgentPolicy::status, &r::intOrNone),
    readWith("version", &StoredAgentPolicy::version, &r::intOrNone),
    readWith("createdAt", &StoredAgentPolicy::createdAt, &r::intOrNone),
    readWith("updatedAt", &StoredAgentPolicy::updatedAt, &r::intOrNone));

using StoredRoutingRule = HarnessRoutingRule;
constexpr auto kStoredRoutingRuleFields = fields<StoredRoutingRule>(
    "HarnessRoutingRule", readWith("id", &StoredRoutingRule::id, &r::intOrNone),
    readWith("product", &StoredRoutingRule::product, &r::intOrNone),
    readWith("layer", &StoredRoutingRule::layer, &r::textOrNone),
    readWith("routeKey", &StoredRoutingRule::routeKey, &r::textOrNone),
    readWith("conditionExpr", &StoredRoutingRule::conditionExpr, &r::textOrNone),
    readWith("targetPolicyKey", &StoredRoutingRule::targetPolicyKey, &r::textOrNone),
    readWith("priority", &StoredRoutingRule::priority, &r::intOrNone),
    readWith("status", &StoredRoutingRule::status, &r::intOrNone),
    readWith("createdAt", &StoredRoutingRule::createdAt, &r::intOrNone),
    readWith("updatedAt", &StoredRoutingRule::updatedAt, &r::intOrNone));

}  // namespace

HarnessPolicy HarnessPolicy::fromJson(const Json& j) {
    return kStoredPolicyFields.decode(r::objectOrEmpty(j));
}
Json HarnessPolicy::toJson() const { return kStoredPolicyFields.encode(*this); }

HarnessAgentPolicyRecord HarnessAgentPolicyRecord::fromJson(const Json& j) {
    return kStoredAgentPolicyFields.decode(r::objectOrEmpty(j));
}
Json HarnessAgentPolicyRecord::toJson() const { return kStoredAgentPolicyFields.encode(*this); }

HarnessRoutingRule HarnessRoutingRule::fromJson(const Json& j) {
    return kStoredRoutingRuleFields.decode(r::objectOrEmpty(j));
}
Json HarnessRoutingRule::toJson() const { return kStoredRoutingRuleFields.encode(*this); }

}  // namespace models
