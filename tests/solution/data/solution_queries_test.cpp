#include "solution/data/solution_queries.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace solution;

// Each object's body, keys in the order the endpoints read them; unset and blank keys left out.
TEST(SolutionQueries, WriteTheirBodiesInKeyOrder) {
    struct Case {
        const char* name;
        std::function<framework::Json()> body;
        const char* expected;
    };
    const Case cases[] = {
        {"blank keyword and scene",
         [] {
             return SolutionQuery{2, 12, QStringLiteral("  "), QStringLiteral("")}.toJson();
         },
         R"({"current":2,"size":12})"},
        {"detail id trimmed even when empty",
         [] {
             return SolutionDetailQuery{QStringLiteral("  "), std::nullopt}.toJson();
         },
         R"({"solutionId":""})"},
        {"snapshot without members",
         [] {
             CreateSnapshotRequest r;
             r.solutionVersionId = QStringLiteral(" v ");
             r.scope = SolutionBindingScope::project;
             r.projectId = 1;
             r.timepoint = AssessmentTimepoint::t1;
             r.normStrategy = NormStrategy::automatic;
             return r.toJson();
         },
         R"({"solutionVersionId":" v ","scope":"project","projectId":1,"timepoint":"T1",)"
         R"("normStrategy":"automatic"})"},
        {"snapshot with members",
         [] {
             CreateSnapshotRequest r;
             r.scope = SolutionBindingScope::member;
             r.memberIds = {5, 6};
             return r.toJson();
         },
         R"({"solutionVersionId":"","scope":"member","memberIds":[5,6],"timepoint":"unknown",)"
         R"("normStrategy":"unknown"})"},
        {"binding without members, only unassigned",
         [] {
             CreateBindingRequest r;
             r.snapshotId = QStringLiteral("s");
             r.groupId = 7;
             r.timepoint = AssessmentTimepoint::custom;
             r.normStrategy = NormStrategy::automatic;
             r.normProfileId = QStringLiteral(" ");
             r.onlyUnassigned = true;
             r.auditReason = QStringLiteral("原因");
             return r.toJson();
         },
         R"({"snapshotId":"s","groupId":7,"memberIds":[],"timepoint":"custom",)"
         R"("normStrategy":"automatic","onlyUnassigned":true,"auditReason":"原因"})"},
        {"report with unknown status",
         [] {
             ReportQuery q;
             q.snapshotId = QStringLiteral(" ");
             q.sessionId = QStringLiteral(" ses ");
             q.status = ReportStatus::unknown;
             q.keyword = QStringLiteral("张");
             return q.toJson();
         },
         R"({"current":1,"size":20,"sessionId":"ses","keyword":"张"})"},
        {"report with a status",
         [] {
             ReportQuery q;
             q.projectId = 1;
             q.status = ReportStatus::retestRecommended;
             return q.toJson();
         },
         R"({"projectId":1,"current":1,"size":20,"status":"retest_recommended"})"},
        {"quality of unknown scope", [] { return QualityQuery{}.toJson(); },
         R"({"scope":"unknown"})"},
        {"longitudinal of unknown timepoints only",
         [] {
             LongitudinalQuery q;
             q.solutionId = QStringLiteral(" ");
             q.timepoints = {AssessmentTimepoint::unknown};
             return q.toJson();
         },
         R"({})"},
        {"longitudinal in list order",
         [] {
             LongitudinalQuery q;
             q.projectId = 1;
             q.timepoints = {AssessmentTimepoint::t2, AssessmentTimepoint::unknown,
                             AssessmentTimepoint::t0};
             return q.toJson();
         },
         R"({"projectId":1,"timepoints":["T2","T0"]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body().dump(), c.expected);
    }
}

}  // namespace
