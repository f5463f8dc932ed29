#include "solution/core/solution_runtime.h"

#include <algorithm>

namespace solution {

namespace {

using framework::json::field;
using framework::json::fields;
using framework::json::readWith;
using framework::json::required;
namespace w = wire_fields;

// Keys that are not timepoint wire texts all become `unknown`; a repeated timepoint keeps the
// place of its first key and the value of its last.
TimepointValues timepointValues(const Json& value) {
    TimepointValues out;
    for (const auto& [key, number] : SolutionWire::doubleMap(value)) {
        const AssessmentTimepoint timepoint = fromWire<AssessmentTimepoint>(std::optional(key));
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const auto& entry) { return entry.first == timepoint; });
        if (it == out.end()) {
            out.append({timepoint, number});
        } else {
            it->second = number;
        }
    }
    return out;
}

Json timepointValuesToJson(const TimepointValues& values) {
    Json out = Json::object();
    for (const auto& [timepoint, number] : values) out[toWire(timepoint).toStdString()] = number;
    return out;
}

constexpr auto kToolExecutionFields = fields<ToolExecution>(
    "ToolExecution", required("executionId", &ToolExecution::executionId),
    required("sessionId", &ToolExecution::sessionId), required("stepId", &ToolExecution::stepId),
    required("toolId", &ToolExecution::toolId), w::enumeration("status", &ToolExecution::status),
    field("sourceRecordId", &ToolExecution::sourceRecordId),
    field("metricsAvailable", &ToolExecution::metricsAvailable),
    w::time("startedAt", &ToolExecution::startedAt),
    w::time("finishedAt", &ToolExecution::finishedAt));

constexpr auto kExecutionSessionFields = fields<ExecutionSession>(
    "ExecutionSession", required("sessionId", &ExecutionSession::sessionId),
    required("bindingId", &ExecutionSession::bindingId),
    required("snapshotId", &ExecutionSession::snapshotId),
    w::integer("projectId", &ExecutionSession::projectId),
    w::integer("groupId", &ExecutionSession::groupId),
    w::integer("memberId", &ExecutionSession::memberId),
    field("memberName", &ExecutionSession::memberName),
    field("memberCode", &ExecutionSession::memberCode),
    w::integer("memberAge", &ExecutionSession::memberAge),
    w::integer("memberGender", &ExecutionSession::memberGender),
    field("groupName", &ExecutionSession::groupName),
    field("solutionId", &ExecutionSession::solutionId),
    field("solutionName", &ExecutionSession::solutionName),
    field("solutionVersion", &ExecutionSession::solutionVersion),
    w::enumeration("timepoint", &ExecutionSession::timepoint),
    field("deviceProfile", &ExecutionSession::deviceProfile),
    field("executionClient", &ExecutionSession::executionClient),
    w::enumeration("status", &ExecutionSession::status),
    w::enumeration("qualityStatus", &ExecutionSession::qualityStatus),
    w::enumeration("reportStatus", &ExecutionSession::reportStatus),
    field("toolExecutions", &ExecutionSession::toolExecutions),
    w::time("startedAt", &ExecutionSession::startedAt),
    w::time("finishedAt", &ExecutionSession::finishedAt),
    w::time("dispatchedAt", &ExecutionSession::dispatchedAt));

constexpr auto kQualityIssueFields =
    fields<QualityIssue>("QualityIssue", required("ruleCode", &QualityIssue::ruleCode),
                         w::enumeration("severity", &QualityIssue::severity),
                         required("message", &QualityIssue::message),
                         w::number("observedValue", &QualityIssue::observedValue),
                         w::number("threshold", &QualityIssue::threshold));

constexpr auto kQualityAssessmentFields = fields<QualityAssessment>(
    "QualityAssessment", required("qualityId", &QualityAssessment::qualityId),
    w::enumeration("scope", &QualityAssessment::scope),
    required("targetId", &QualityAssessment::targetId),
    w::enumeration("status", &QualityAssessment::status),
    field("ruleVersion", &QualityAssessment::ruleVersion),
    w::requiredTime("calculatedAt", &QualityAssessment::calculatedAt),
    field("issues", &QualityAssessment::issues),
    w::map("inputSummary", &QualityAssessment::inputSummary),
    field("sessionId", &QualityAssessment::sessionId),
    field("snapshotId", &QualityAssessment::snapshotId),
    w::enumeration("timepoint", &QualityAssessment::timepoint),
    w::integer("memberId", &QualityAssessment::memberId),
    field("memberName", &QualityAssessment::memberName),
    field("memberCode", &QualityAssessment::memberCode),
    w::integer("memberAge", &QualityAssessment::memberAge),
    w::integer("memberGender", &QualityAssessment::memberGender),
    field("solutionId", &QualityAssessment::solutionId),
    field("solutionName", &QualityAssessment::solutionName),
    field("solutionVersion", &QualityAssessment::solutionVersion));

constexpr auto kSourceRecordReferenceFields = fields<SourceRecordReference>(
    "SourceRecordReference", field("recordType", &SourceRecordReference::recordType),
    field("recordId", &SourceRecordReference::recordId),
    field("sessionId", &SourceRecordReference::sessionId),
    field("toolId", &SourceRecordReference::toolId), field("route", &SourceRecordReference::route),
    field("available", &SourceRecordReference::available),
    field("unavailableReason", &SourceRecordReference::unavailableReason));

constexpr auto kReportDimensionResultFields = fields<ReportDimensionResult>(
    "ReportDimensionResult", field("dimensionId", &ReportDimensionResult::dimensionId),
    field("name", &ReportDimensionResult::name),
    w::numberMap("rawMetrics", &ReportDimensionResult::rawMetrics),
    w::number("standardScore", &ReportDimensionResult::standardScore),
    w::number("percentile", &ReportDimensionResult::percentile),
    field("riskDirection", &ReportDimensionResult::riskDirection),
    field("evidenceLevel", &ReportDimensionResult::evidenceLevel),
    field("interpretation", &ReportDimensionResult::interpretation),
    w::textList("limitations", &ReportDimensionResult::limitations));

constexpr auto kNormMatchResultFields = fields<NormMatchResult>(
    "NormMatchResult", field("toolId", &NormMatchResult::toolId),
    field("metricId", &NormMatchResult::metricId),
    w::enumeration("matchStatus", &NormMatchResult::matchStatus),
    field("normId", &NormMatchResult::normId), field("normVersion", &NormMatchResult::normVersion),
    w::map("matchingConditions", &NormMatchResult::matchingConditions),
    field("unmatchedReason", &NormMatchResult::unmatchedReason),
    field("canStandardize", &NormMatchResult::canStandardize),
    field("riskDirection", &NormMatchResult::riskDirection));

constexpr auto kSolutionReportFields = fields<SolutionReport>(
    "SolutionReport", field("reportId", &SolutionReport::reportId),
    field("sessionId", &SolutionReport::sessionId),
    field("snapshotId", &SolutionReport::snapshotId),
    w::enumeration("timepoint", &SolutionReport::timepoint),
    field("reportVersion", &SolutionReport::reportVersion),
    w::enumeration("status", &SolutionReport::status),
    w::timeOrEpoch("generatedAt", &SolutionReport::generatedAt),
    field("qualityAssessmentId", &SolutionReport::qualityAssessmentId),
    w::textList("normVersions", &SolutionReport::normVersions),
    w::looseRecordList("dimensions", &SolutionReport::dimensions),
    w::integer("reviewedBy", &SolutionReport::reviewedBy),
    w::time("reviewedAt", &SolutionReport::reviewedAt),
    field("reviewComment", &SolutionReport::reviewComment),
    w::looseRecordList("normMatches", &SolutionReport::normMatches),
    w::textList("unmatchedNormReasons", &SolutionReport::unmatchedNormReasons),
    field("qualityRuleVersion", &SolutionReport::qualityRuleVersion),
    w::map("machineReadableFields", &SolutionReport::machineReadableFields),
    w::enumeration("pdfExportStatus", &SolutionReport::pdfExportStatus),
    field("pdfExportId", &SolutionReport::pdfExportId),
    w::integer("memberId", &SolutionReport::memberId),
    field("memberName", &SolutionReport::memberName),
    field("memberCode", &SolutionReport::memberCode),
    w::integer("memberAge", &SolutionReport::memberAge),
    w::integer("memberGender", &SolutionReport::memberGender),
    field("solutionId", &SolutionReport::solutionId),
    field("solutionName", &SolutionReport::solutionName),
    field("solutionVersion", &SolutionReport::solutionVersion));

constexpr auto kLongitudinalPointFields = fields<LongitudinalPoint>(
    "LongitudinalPoint", w::enumeration("timepoint", &LongitudinalPoint::timepoint),
    field("sessionId", &LongitudinalPoint::sessionId),
    field("solutionVersionId", &LongitudinalPoint::solutionVersionId),
    field("deviceProfile", &LongitudinalPoint::deviceProfile),
    field("normVersion", &LongitudinalPoint::normVersion),
    w::enumeration("qualityStatus", &LongitudinalPoint::qualityStatus),
    w::enumeration("reportStatus", &LongitudinalPoint::reportStatus),
    w::time("executedAt", &LongitudinalPoint::executedAt));

constexpr auto kLongitudinalMeasureFields = fields<LongitudinalMeasure>(
    "LongitudinalMeasure", field("metricId", &LongitudinalMeasure::metricId),
    field("name", &LongitudinalMeasure::name),
    readWith("values", &LongitudinalMeasure::values, &timepointValues, &timepointValuesToJson),
    w::number("absoluteChange", &LongitudinalMeasure::absoluteChange),
    w::number("reliableChangeIndex", &LongitudinalMeasure::reliableChangeIndex));

constexpr auto kLongitudinalAnalysisFields = fields<LongitudinalAnalysis>(
    "LongitudinalAnalysis", required("analysisId", &LongitudinalAnalysis::analysisId),
    w::integer("memberId", &LongitudinalAnalysis::memberId),
    required("snapshotId", &LongitudinalAnalysis::snapshotId),
    w::enumeration("comparability", &LongitudinalAnalysis::comparability),
    w::textList("comparabilityReasons", &LongitudinalAnalysis::comparabilityReasons),
    field("points", &LongitudinalAnalysis::points),
    field("measures", &LongitudinalAnalysis::measures),
    w::requiredTime("generatedAt", &LongitudinalAnalysis::generatedAt),
    field("followUpRecommendation", &LongitudinalAnalysis::followUpRecommendation),
    w::time("recommendedFollowUpDate", &LongitudinalAnalysis::recommendedFollowUpDate),
    w::integer("reviewedBy", &LongitudinalAnalysis::reviewedBy),
    w::time("reviewedAt", &LongitudinalAnalysis::reviewedAt),
    field("reviewComment", &LongitudinalAnalysis::reviewComment));

}  // namespace

bool QualityAssessment::hasBlockingIssue() const {
    return std::any_of(issues.begin(), issues.end(), [](const QualityIssue& issue) {
        return issue.severity == QualitySeverity::blocking;
    });
}

ReportStatus QualityAssessment::resolvedReportStatus() const {
    if (hasBlockingIssue() || status == QualityStatus::uninterpretable) {
        return ReportStatus::uninterpretable;
    }
    switch (status) {
        case QualityStatus::retestRecommended:
            return ReportStatus::retestRecommended;
        case QualityStatus::caution:
            return ReportStatus::caution;
        case QualityStatus::passed:
            return ReportStatus::interpretable;
        default:
            return ReportStatus::pendingQuality;
    }
}

ToolExecution ToolExecution::fromJson(const Json& j) { return kToolExecutionFields.decode(j); }
Json ToolExecution::toJson() const { return kToolExecutionFields.encode(*this); }
ExecutionSession ExecutionSession::fromJson(const Json& j) {
    return kExecutionSessionFields.decode(j);
}
Json ExecutionSession::toJson() const { return kExecutionSessionFields.encode(*this); }
QualityIssue QualityIssue::fromJson(const Json& j) { return kQualityIssueFields.decode(j); }
Json QualityIssue::toJson() const { return kQualityIssueFields.encode(*this); }
QualityAssessment QualityAssessment::fromJson(const Json& j) {
    return kQualityAssessmentFields.decode(j);
}
Json QualityAssessment::toJson() const { return kQualityAssessmentFields.encode(*this); }
SourceRecordReference SourceRecordReference::fromJson(const Json& j) {
    return kSourceRecordReferenceFields.decode(j);
}
Json SourceRecordReference::toJson() const { return kSourceRecordReferenceFields.encode(*this); }
ReportDimensionResult ReportDimensionResult::fromJson(const Json& j) {
    return kReportDimensionResultFields.decode(j);
}
Json ReportDimensionResult::toJson() const { return kReportDimensionResultFields.encode(*this); }
NormMatchResult NormMatchResult::fromJson(const Json& j) {
    return kNormMatchResultFields.decode(j);
}
Json NormMatchResult::toJson() const { return kNormMatchResultFields.encode(*this); }
SolutionReport SolutionReport::fromJson(const Json& j) { return kSolutionReportFields.decode(j); }
Json SolutionReport::toJson() const { return kSolutionReportFields.encode(*this); }
LongitudinalPoint LongitudinalPoint::fromJson(const Json& j) {
    return kLongitudinalPointFields.decode(j);
}
Json LongitudinalPoint::toJson() const { return kLongitudinalPointFields.encode(*this); }
LongitudinalMeasure LongitudinalMeasure::fromJson(const Json& j) {
    return kLongitudinalMeasureFields.decode(j);
}
Json LongitudinalMeasure::toJson() const { return kLongitudinalMeasureFields.encode(*this); }
LongitudinalAnalysis LongitudinalAnalysis::fromJson(const Json& j) {
    return kLongitudinalAnalysisFields.decode(j);
}
Json LongitudinalAnalysis::toJson() const { return kLongitudinalAnalysisFields.encode(*this); }

}  // namespace solution
