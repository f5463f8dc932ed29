#include "velmora/core/permission/permission_gate.h"

#include <gtest/gtest.h>

#include "support/run_task.h"
#include "velmora/stores/permission_store.h"

namespace {

using testing_support::runTask;
using velmora::PermissionAction;
using velmora::PermissionGate;
using velmora::PermissionRequest;
using velmora::PermissionStore;

struct DecisionCase {
    const char* category;
    const char* target;
    PermissionAction action;
};

void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.category << " of " << c.target; }

class ShippedDefaultDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(ShippedDefaultDecisions, FollowTheLastMatchingRule) {
    PermissionStore store;
    PermissionGate gate(&store);
    const DecisionCase& c = GetParam();
    EXPECT_EQ(gate.decide(c.category, c.target).action, c.action) << c.category << " " << c.target;
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, ShippedDefaultDecisions,
    ::testing::Values(DecisionCase{"read", ".env", PermissionAction::ask},
                      DecisionCase{"read", "config/.env.local", PermissionAction::ask},
                      DecisionCase{"read", "config/.env.example", PermissionAction::allow},
                      DecisionCase{"read", "notes/a.md", PermissionAction::allow},
                      DecisionCase{"write", "a/credentials.json", PermissionAction::deny},
                      DecisionCase{"write", "keys/server.pem", PermissionAction::deny},
                      DecisionCase{"write", "artifacts/report.md", PermissionAction::ask},
                      DecisionCase{"write", "features/a.md", PermissionAction::allow},
                      DecisionCase{"write", "features/deep/a.md", PermissionAction::ask},
                      DecisionCase{"write", "lib/x/y.cpp", PermissionAction::allow},
                      DecisionCase{"create", "report.md", PermissionAction::ask},
                      DecisionCase{"create", "test/a/b.cpp", PermissionAction::allow},
                      DecisionCase{"bash", "rm -rf /", PermissionAction::ask},
                      DecisionCase{"bash", "ls", PermissionAction::ask},
                      DecisionCase{"tool", "read_file", PermissionAction::allow},
                      DecisionCase{"unlisted", "x", PermissionAction::allow}));

TEST(PermissionGateTest, WithoutStoreOrRulesetEverythingAsks) {
    PermissionGate noStore;
    EXPECT_EQ(noStore.decide("tool", "read_file").action, PermissionAction::ask);
    {
        auto* store = new PermissionStore;
        PermissionGate gone(store);
        delete store;
        EXPECT_EQ(gone.decide("read", "a.md").action, PermissionAction::ask)
            << "a destroyed store counts as none";
    }
}

TEST(PermissionGateTest, AskingNeedsAnAskerAndDenialComesFirst) {
    PermissionStore store;
    PermissionGate gate(&store);
    EXPECT_EQ(runTask(gate.check({"write", {"features/a.md"}})), std::nullopt);
    EXPECT_EQ(runTask(gate.check({"write", {"artifacts/report.md"}})),
              "Permission required: write of artifacts/report.md needs the user's confirmation, "
              "which this context cannot ask for.");

    QList<PermissionRequest> asked;
    bool answer = true;
    gate.setAsker([&](PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
        asked.append(request);
        co_return answer ? velmora::PermissionAnswer::allowOnce : velmora::PermissionAnswer::deny;
    });
    EXPECT_EQ(runTask(gate.check({"write", {"a.md", "features/a.md", "b.md"}})), std::nullopt);
    ASSERT_EQ(asked.size(), 1) << "one question for all targets that ask";
    EXPECT_EQ(asked[0].targets, (QStringList{"a.md", "b.md"}));
    answer = false;
    EXPECT_EQ(runTask(gate.check({"write", {"a.md"}})),
              "Permission denied: the user did not allow write of a.md.");
    EXPECT_EQ(runTask(gate.check({"write", {"a.md", "x/secrets.json"}})),
              "Permission denied: write of x/secrets.json is refused by the rule "
              "\"secrets.json\".");
    EXPECT_EQ(asked.size(), 2) << "a denied target refuses the call before anyone is asked";

    EXPECT_EQ(gate.allowedOnly("read", {"a.md", ".env", "b/.env.sample"}),
              (QStringList{"a.md", "b/.env.sample"}));
}

TEST(PermissionGateTest, AllowingForTheSessionStopsTheQuestionsOfThatCategoryUntilItEnds) {
    PermissionStore store;
    PermissionGate gate(&store);
    QStringList asked;
    velmora::PermissionAnswer answer = velmora::PermissionAnswer::allowForSession;
    gate.setAsker([&](PermissionRequest request) -> QCoro::Task<velmora::PermissionAnswer> {
        asked.append(request.category + " " + request.targets.join(","));
        co_return answer;
    });
    EXPECT_EQ(runTask(gate.check({"bash", {"ls"}, "bash"})), std::nullopt);
    EXPECT_EQ(runTask(gate.check({"bash", {"cat /etc/hosts"}, "bash"})), std::nullopt);
    EXPECT_EQ(asked, QStringList{"bash ls"});
    // Other categories still ask, and a "deny" rule still refuses.
    answer = velmora::PermissionAnswer::allowOnce;
    EXPECT_EQ(runTask(gate.check({"write", {"a.md"}})), std::nullopt);
    EXPECT_EQ(runTask(gate.check({"write", {"a.md"}})), std::nullopt);
    EXPECT_EQ(asked, (QStringList{"bash ls", "write a.md", "write a.md"}));
    EXPECT_NE(runTask(gate.check({"write", {"x/secrets.json"}})), std::nullopt);

    gate.forgetSessionGrants();
    answer = velmora::PermissionAnswer::deny;
    EXPECT_EQ(runTask(gate.check({"bash", {"ls"}, "bash"})),
              "Permission denied: the user did not allow bash of ls.");
    EXPECT_EQ(asked.size(), 4);
}

}  // namespace
