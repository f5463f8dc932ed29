#include "solution/core/solution_runtime.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/local_time_zone.h"

namespace {

using framework::Json;
using namespace solution;

TEST(SolutionRuntime, EmptyReportIsBlank) {
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        testing_support::LocalTimeZone tz(zone);
        const SolutionReport r = SolutionReport::fromJson(Json::object());
        EXPECT_TRUE(r.reportId.isEmpty() && r.sessionId.isEmpty());
        EXPECT_EQ(r.status, ReportStatus::unknown);
        EXPECT_EQ(r.pdfExportStatus, PdfExportStatus::unknown);
        EXPECT_TRUE(r.dimensions.isEmpty() && r.normMatches.isEmpty());
        EXPECT_EQ(r.toJson()["generatedAt"], "1970-01-01T00:00:00.000Z") << zone;
        EXPECT_EQ(r.toJson()["machineReadableFields"], Json::object());
        EXPECT_EQ(SolutionReport::fromJson(r.toJson()), r);
    }
}

TEST(SolutionRuntime, ReportDimensionsAreALooseList) {
    const SolutionReport r = SolutionReport::fromJson(Json::parse(
        R"({"dimensions":[null,{"dimensionId":"d","rawMetrics":{"rt":12.0,"acc":"0.456",
            "x":null},"standardScore":52.34,"percentile":"84.6"}],
            "normMatches":[{"matchStatus":"missing_member_attribute"}],
            "status":"retest_recommended","reviewComment":"ok"})"));
    ASSERT_EQ(r.dimensions.size(), 2);
    const ReportDimensionResult& blank = r.dimensions[0];
    EXPECT_TRUE(blank.dimensionId.isEmpty() && blank.name.isEmpty() && blank.rawMetrics.isEmpty());
    EXPECT_EQ(blank.riskDirection, "higher");
    EXPECT_EQ(blank.evidenceLevel, "unknown");
    EXPECT_EQ(r.dimensions[1].rawMetrics, (NumberMap{{"rt", 12.0}, {"acc", 0.456}, {"x", 0.0}}));
    EXPECT_EQ(r.dimensions[1].standardScore, 52.34);
    EXPECT_EQ(r.dimensions[1].percentile, 84.6);
    EXPECT_EQ(r.normMatches.at(0).matchStatus, NormMatchStatus::missingMemberAttribute);
    EXPECT_EQ(r.status, ReportStatus::retestRecommended);
    EXPECT_EQ(SolutionReport::fromJson(r.toJson()), r);

    EXPECT_THROW(SolutionReport::fromJson(Json::parse(R"({"dimensions":{}})")),
                 framework::FormatError);
    EXPECT_THROW(SolutionReport::fromJson(Json::parse(R"({"dimensions":[3]})")),
                 framework::FormatError);
}

struct ResolveCase {
    const char* issues;
    QualityStatus status;
    ReportStatus expected;
};

TEST(SolutionRuntime, AssessmentResolvesItsReportStatus) {
    const ResolveCase cases[] = {
        {R"([{"ruleCode":"r","message":"m","severity":"warning"}])", QualityStatus::passed,
         ReportStatus::interpretable},
        {R"([{"ruleCode":"r","message":"m","severity":"blocking"}])", QualityStatus::passed,
         ReportStatus::uninterpretable},
        {"[]", QualityStatus::pending, ReportStatus::pendingQuality},
        {"[]", QualityStatus::unknown, ReportStatus::pendingQuality},
        {"[]", QualityStatus::caution, ReportStatus::caution},
        {"[]", QualityStatus::retestRecommended, ReportStatus::retestRecommended},
        {"[]", QualityStatus::uninterpretable, ReportStatus::uninterpretable},
    };
    for (const ResolveCase& c : cases) {
        Json j = Json::parse(R"({"qualityId":"q","targetId":"t","calculatedAt":0})");
        j["issues"] = Json::parse(c.issues);
        j["status"] = toWire(c.status).toStdString();
        const QualityAssessment a = QualityAssessment::fromJson(j);
        EXPECT_EQ(a.resolvedReportStatus(), c.expected) << c.issues << " " << j["status"];
        EXPECT_EQ(QualityAssessment::fromJson(a.toJson()), a);
    }
}

TEST(SolutionRuntime, RequiredIdsAndTimesFailTheParse) {
    const std::pair<const char*, std::function<void(const Json&)>> cases[] = {
        {R"({"qualityId":"q","targetId":"t"})",
         [](const Json& j) { QualityAssessment::fromJson(j); }},
        {R"({"qualityId":"q","calculatedAt":0})",
         [](const Json& j) { QualityAssessment::fromJson(j); }},
        {R"({"qualityId":"q","targetId":"t","calculatedAt":0,"issues":[{"ruleCode":"r"}]})",
         [](const Json& j) { QualityAssessment::fromJson(j); }},
        {R"({"analysisId":"a","snapshotId":"s"})",
         [](const Json& j) { LongitudinalAnalysis::fromJson(j); }},
        {R"({"sessionId":"s","bindingId":"b"})",
         [](const Json& j) { ExecutionSession::fromJson(j); }},
        {R"({"sessionId":"s","bindingId":"b","snapshotId":"n","toolExecutions":[{}]})",
         [](const Json& j) { ExecutionSession::fromJson(j); }},
    };
    for (const auto& [json, parse] : cases) {
        EXPECT_THROW(parse(Json::parse(json)), framework::JsonDecodeError) << json;
    }
}

TEST(SolutionRuntime, SessionReadsMemberFactsLeniently) {
    const char* const base = R"({"sessionId":"s","bindingId":"b","snapshotId":"n",
        "status":"in_progress","timepoint":"X1","toolExecutions":[{"executionId":"e",
        "sessionId":"s","stepId":"st","toolId":"t","status":"skipped","metricsAvailable":true}]})";
    for (const auto& [age, expected] : {std::pair{"\"41\"", 41}, std::pair{"41.7", 41}}) {
        Json j = Json::parse(base);
        j["memberAge"] = Json::parse(age);
        const ExecutionSession s = ExecutionSession::fromJson(j);
        EXPECT_EQ(s.memberAge, expected);
        EXPECT_EQ(s.memberName, "");
        EXPECT_EQ(s.memberId, std::nullopt);
        EXPECT_EQ(s.status, ExecutionSessionStatus::inProgress);
        EXPECT_EQ(s.timepoint, AssessmentTimepoint::unknown);
        EXPECT_EQ(s.toolExecutions.at(0).status, ToolExecutionStatus::skipped);
        EXPECT_EQ(ExecutionSession::fromJson(s.toJson()), s);
    }
}

TEST(SolutionRuntime, MeasureValuesByTimepointKeepFirstPlaceAndLastValue) {
    const LongitudinalMeasure m = LongitudinalMeasure::fromJson(
        Json::parse(R"({"values":{"T0":10,"T1":"12.5","X":3,"Y":null}})"));
    const TimepointValues expected{{AssessmentTimepoint::t0, 10.0},
                                   {AssessmentTimepoint::t1, 12.5},
                                   {AssessmentTimepoint::unknown, 0.0}};
    EXPECT_EQ(m.values, expected);
    EXPECT_EQ(m.toJson()["values"].dump(), R"({"T0":10.0,"T1":12.5,"unknown":0.0})");
    EXPECT_EQ(LongitudinalMeasure::fromJson(m.toJson()), m);
}

TEST(SolutionRuntime, AnalysisReadsBackItsOwnEncoding) {
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        testing_support::LocalTimeZone tz(zone);
        const LongitudinalAnalysis a = LongitudinalAnalysis::fromJson(Json::parse(
            R"({"analysisId":"a","snapshotId":"s","comparability":"not_comparable",
                "generatedAt":"2025-06-01T10:00:00","points":[{"timepoint":"T0",
                "qualityStatus":"passed","executedAt":"2025-05-01T09:00:00+08:00"}],
                "measures":[{"metricId":"rt","values":{"T0":1,"T2":2}}]})"));
        EXPECT_EQ(a.comparability, LongitudinalComparability::notComparable);
        const QDateTime local(QDate(2025, 6, 1), QTime(10, 0), Qt::LocalTime);
        EXPECT_EQ(a.generatedAt, local.toUTC()) << zone;
        EXPECT_EQ(a.toJson()["points"][0]["executedAt"], "2025-05-01T01:00:00.000Z");
        EXPECT_EQ(LongitudinalAnalysis::fromJson(a.toJson()), a);
    }
}

TEST(SolutionRuntime, SourceReferenceDefaults) {
    const SourceRecordReference ref = SourceRecordReference::fromJson(Json::object());
    EXPECT_FALSE(ref.available);
    EXPECT_EQ(ref.toJson().dump(),
              R"({"recordType":"","recordId":"","sessionId":null,"toolId":null,"route":null,)"
              R"("available":false,"unavailableReason":null})");
    EXPECT_THROW(SourceRecordReference::fromJson(Json::parse(R"({"available":"yes"})")),
                 framework::JsonTypeError);
}

}  // namespace
