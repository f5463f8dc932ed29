#include "models/harness/harness_policy_requests.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace {

using framework::Json;
using framework::json::field;
using framework::json::fields;

using SavePolicy = SaveHarnessPolicyRequest;
constexpr auto kSavePolicyFields = fields<SavePolicy>(
    "SaveHarnessPolicyRequest", field("id", &SavePolicy::id),
    field("policyKey", &SavePolicy::policyKey), field("product", &SavePolicy::product),
    field("merchant", &SavePolicy::merchant), field("layer", &SavePolicy::layer),
    field("scene", &SavePolicy::scene), field("policyType", &SavePolicy::policyType),
    field("languageType", &SavePolicy::languageType),
    field("clientPlatform", &SavePolicy::clientPlatform),
    field("executionProfile", &SavePolicy::executionProfile),
    field("contentJson", &SavePolicy::contentJson), field("priority", &SavePolicy::priority),
    field("status", &SavePolicy::status));

using QueryPolicies = QueryHarnessPoliciesRequest;
constexpr auto kQueryPoliciesFields = fields<QueryPolicies>(
    "QueryHarnessPoliciesRequest", field("policyKey", &QueryPolicies::policyKey),
    field("product", &QueryPolicies::product), field("layer", &QueryPolicies::layer),
    field("policyType", &QueryPolicies::policyType),
    field("languageType", &QueryPolicies::languageType), field("status", &QueryPolicies::status),
    field("pageNo", &QueryPolicies::pageNo), field("pageSize", &QueryPolicies::pageSize));

using SaveAgentPolicy = SaveHarnessAgentPolicyRequest;
constexpr auto kSaveAgentPolicyFields = fields<SaveAgentPolicy>(
    "SaveHarnessAgentPolicyRequest", field("policyKey", &SaveAgentPolicy::policyKey),
    field("product", &SaveAgentPolicy::product), field("merchant", &SaveAgentPolicy::merchant),
    field("layer", &SaveAgentPolicy::layer),
    field("clientPlatform", &SaveAgentPolicy::clientPlatform),
    field("executionProfile", &SaveAgentPolicy::executionProfile),
    field("scene", &SaveAgentPolicy::scene), field("languageType", &SaveAgentPolicy::languageType),
    field("agentId", &SaveAgentPolicy::agentId), field("agentName", &SaveAgentPolicy::agentName),
    field("icon", &SaveAgentPolicy::icon), field("tools", &SaveAgentPolicy::tools),
    field("skills", &SaveAgentPolicy::skills), field("deniedTools", &SaveAgentPolicy::deniedTools),
    field("requiredCapabilities", &SaveAgentPolicy::requiredCapabilities),
    field("model", &SaveAgentPolicy::model), field("mode", &SaveAgentPolicy::mode),
    field("priority", &SaveAgentPolicy::priority), field("status", &SaveAgentPolicy::status));

using QueryAgentPolicies = QueryHarnessAgentPoliciesRequest;
constexpr auto kQueryAgentPoliciesFields = fields<QueryAgentPolicies>(
    "QueryHarnessAgentPoliciesRequest", field("product", &QueryAgentPolicies::product),
    field("layer", &QueryAgentPolicies::layer),
    field("clientPlatform", &QueryAgentPolicies::clientPlatform),
    field("executionProfile", &QueryAgentPolicies::executionProfile),
    field("languageType", &QueryAgentPolicies::languageType),
    field("scene", &QueryAgentPolicies::scene), field("agentId", &QueryAgentPolicies::agentId),
    field("status", &QueryAgentPolicies::status), field("pageNo", &QueryAgentPolicies::pageNo),
    field("pageSize", &QueryAgentPolicies::pageSize));

using SaveRule = SaveHarnessRoutingRuleRequest;
constexpr auto kSaveRuleFields = fields<SaveRule>(
    "SaveHarnessRoutingRuleRequest", field("id", &SaveRule::id),
    field("product", &SaveRule::product), field("layer", &SaveRule::layer),
    field("routeKey", &SaveRule::routeKey), field("conditionExpr", &SaveRule::conditionExpr),
    field("targetPolicyKey", &SaveRule::targetPolicyKey), field("priority", &SaveRule::priority),
    field("status", &SaveRule::status));

using QueryRules = QueryHarnessRoutingRulesRequest;
constexpr auto kQueryRulesFields =
    fields<QueryRules>("QueryHarnessRoutingRulesRequest", field("product", &QueryRules::product),
                       field("layer", &QueryRules::layer), field("routeKey", &QueryRules::routeKey),
                       field("status", &QueryRules::status), field("pageNo", &QueryRules::pageNo),
                       field("pageSize", &QueryRules::pageSize));

}  // namespace

Json SaveHarnessPolicyRequest::toJson() const { return kSavePolicyFields.encode(*this); }
Json DeleteHarnessPolicyRequest::toJson() const { return Json{{"id", id}}; }
Json QueryHarnessPoliciesRequest::toJson() const { return kQueryPoliciesFields.encode(*this); }
Json SaveHarnessAgentPolicyRequest::toJson() const { return kSaveAgentPolicyFields.encode(*this); }
Json QueryHarnessAgentPoliciesRequest::toJson() const {
    return kQueryAgentPoliciesFields.encode(*this);
}
Json SaveHarnessRoutingRuleRequest::toJson() const { return kSaveRuleFields.encode(*this); }
Json QueryHarnessRoutingRulesRequest::toJson() const { return kQueryRulesFields.encode(*this); }

}  // namespace models
