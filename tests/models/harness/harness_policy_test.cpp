#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "models/harness/harness_policy_records.h"
#include "models/harness/harness_policy_requests.h"
#include "support/print_to.h"

namespace {

using framework::Json;

TEST(HarnessPolicyRecords, ReadTolerantlyAndWriteEveryKey) {
    const auto policy =
        models::HarnessPolicy::fromJson(Json::parse(R"({"product":"2","priority":"high"})"));
    EXPECT_EQ(policy.product, 2);
    EXPECT_FALSE(policy.priority);
    const Json written = policy.toJson();
    EXPECT_EQ(written.size(), 15u);
    EXPECT_TRUE(written["priority"].is_null());

    const auto agentPolicy = models::HarnessAgentPolicyRecord::fromJson(
        Json::parse(R"({"toolsJson":["a","b"],"skillsJson":"[\"s\"]"})"));
    EXPECT_EQ(agentPolicy.toolsJson, QStringLiteral(R"(["a","b"])"));
    EXPECT_EQ(agentPolicy.skillsJson, QStringLiteral(R"(["s"])"));
    EXPECT_EQ(agentPolicy.toJson().size(), 23u);
    EXPECT_EQ(models::HarnessRoutingRule::fromJson(Json::parse(R"({"id":"4"})")).id, 4);
}

TEST(HarnessPolicyRequests, WriteEveryKeyWithNullsInOrder) {
    models::QueryHarnessPoliciesRequest query;
    query.product = 1;
    query.layer = QStringLiteral("velmora");
    query.pageSize = 50;
    EXPECT_EQ(query.toJson().dump(),
              R"({"policyKey":null,"product":1,"layer":"velmora","policyType":null,)"
              R"("languageType":null,"status":null,"pageNo":null,"pageSize":50})");

    models::SaveHarnessAgentPolicyRequest save;
    save.product = 1;
    save.languageType = 9;
    save.tools = {QStringLiteral("fs")};
    const Json body = save.toJson();
    EXPECT_TRUE(body["tools"].is_array());
    EXPECT_EQ(body.begin().key(), "policyKey");
    EXPECT_EQ(body.size(), 19u);
    EXPECT_EQ(models::DeleteHarnessPolicyRequest{12}.toJson().dump(), R"({"id":12})");
    EXPECT_EQ(models::SaveHarnessRoutingRuleRequest{}.toJson().begin().key(), "id");
}

}  // namespace
