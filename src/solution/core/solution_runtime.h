#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

#include "solution/core/solution_catalogue.h"
#include "solution/core/solution_wire.h"

// What happened after an issue: sessions, quality results, reports and longitudinal analyses.
namespace solution {

enum class ExecutionSessionStatus {
    pending,
    inProgress,
    interrupted,
    completed,
    cancelled,
    unknown
};
enum class ToolExecutionStatus {
    pending,
    inProgress,
    completed,
    interrupted,
    skipped,
    failed,
    unknown
};
enum class QualityScope { tool, session, member, group, unknown };
enum class QualitySeverity { info, warning, blocking, unknown };
enum class QualityStatus { pending, passed, caution, retestRecommended, uninterpretable, unknown };
enum class ReportStatus {
    pendingQuality,
    draft,
    interpretable,
    caution,
    retestRecommended,
    uninterpretable,
    reviewed,
    unknown
};
enum class PdfExportStatus { idle, submitting, processing, ready, failed, unknown };
enum class NormMatchStatus {
    matched,
    notApplicable,
    missingMemberAttribute,
    expired,
    disabled,
    versionIncompatible,
    unknown
};
enum class LongitudinalComparability { pending, comparable, notComparable, unknown };
// Derived by the quality centre; never read from the wire.
enum class QualityRiskLevel { low, medium, high };

inline constexpr std::array<WireEntry<ExecutionSessionStatus>, 6> kExecutionSessionStatusWire{{
    {ExecutionSessionStatus::pending, "pending"},
    {ExecutionSessionStatus::inProgress, "in_progress"},
    {ExecutionSessionStatus::interrupted, "interrupted"},
    {ExecutionSessionStatus::completed, "completed"},
    {ExecutionSessionStatus::cancelled, "cancelled"},
    {ExecutionSessionStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<ToolExecutionStatus>, 7> kToolExecutionStatusWire{{
    {ToolExecutionStatus::pending, "pending"},
    {ToolExecutionStatus::inProgress, "in_progress"},
    {ToolExecutionStatus::completed, "completed"},
    {ToolExecutionStatus::interrupted, "interrupted"},
    {ToolExecutionStatus::skipped, "skipped"},
    {ToolExecutionStatus::failed, "failed"},
    {ToolExecutionStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<QualityScope>, 5> kQualityScopeWire{{
    {QualityScope::tool, "tool"},
    {QualityScope::session, "session"},
    {QualityScope::member, "member"},
    {QualityScope::group, "group"},
    {QualityScope::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<QualitySeverity>, 4> kQualitySeverityWire{{
    {QualitySeverity::info, "info"},
    {QualitySeverity::warning, "warning"},
    {QualitySeverity::blocking, "blocking"},
    {QualitySeverity::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<QualityStatus>, 6> kQualityStatusWire{{
    {QualityStatus::pending, "pending"},
    {QualityStatus::passed, "passed"},
    {QualityStatus::caution, "caution"},
    {QualityStatus::retestRecommended, "retest_recommended"},
    {QualityStatus::uninterpretable, "uninterpretable"},
    {QualityStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<ReportStatus>, 8> kReportStatusWire{{
    {ReportStatus::pendingQuality, "pending_quality"},
    {ReportStatus::draft, "draft"},
    {ReportStatus::interpretable, "interpretable"},
    {ReportStatus::caution, "caution"},
    {ReportStatus::retestRecommended, "retest_recommended"},
    {ReportStatus::uninterpretable, "uninterpretable"},
    {ReportStatus::reviewed, "reviewed"},
    {ReportStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<PdfExportStatus>, 6> kPdfExportStatusWire{{
    {PdfExportStatus::idle, "idle"},
    {PdfExportStatus::submitting, "submitting"},
    {PdfExportStatus::processing, "processing"},
    {PdfExportStatus::ready, "ready"},
    {PdfExportStatus::failed, "failed"},
    {PdfExportStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<NormMatchStatus>, 7> kNormMatchStatusWire{{
    {NormMatchStatus::matched, "matched"},
    {NormMatchStatus::notApplicable, "not_applicable"},
    {NormMatchStatus::missingMemberAttribute, "missing_member_attribute"},
    {NormMatchStatus::expired, "expired"},
    {NormMatchStatus::disabled, "disabled"},
    {NormMatchStatus::versionIncompatible, "version_incompatible"},
    {NormMatchStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<LongitudinalComparability>, 4> kLongitudinalComparabilityWire{
    {
        {LongitudinalComparability::pending, "pending"},
        {LongitudinalComparability::comparable, "comparable"},
        {LongitudinalComparability::notComparable, "not_comparable"},
        {LongitudinalComparability::unknown, "unknown"},
    }};

constexpr const auto& wireTable(ExecutionSessionStatus) { return kExecutionSessionStatusWire; }
constexpr const auto& wireTable(ToolExecutionStatus) { return kToolExecutionStatusWire; }
constexpr const auto& wireTable(QualityScope) { return kQualityScopeWire; }
constexpr const auto& wireTable(QualitySeverity) { return kQualitySeverityWire; }
constexpr const auto& wireTable(QualityStatus) { return kQualityStatusWire; }
constexpr const auto& wireTable(ReportStatus) { return kReportStatusWire; }
constexpr const auto& wireTable(PdfExportStatus) { return kPdfExportStatusWire; }
constexpr const auto& wireTable(NormMatchStatus) { return kNormMatchStatusWire; }
constexpr const auto& wireTable(LongitudinalComparability) {
    return kLongitudinalComparabilityWire;
}

struct ToolExecution {
    QString executionId;
    QString sessionId;
    QString stepId;
    QString toolId;
    ToolExecutionStatus status = ToolExecutionStatus::unknown;
    std::optional<QString> sourceRecordId;
    bool metricsAvailable = false;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;

    static ToolExecution fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ToolExecution&) const = default;
};

struct ExecutionSession {
    QString sessionId;
    QString bindingId;
    QString snapshotId;
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    std::optional<qint64> memberId;
    QString memberName;
    QString memberCode;
    std::optional<qint64> memberAge;
    std::optional<qint64> memberGender;
    QString groupName;
    QString solutionId;
    QString solutionName;
    QString solutionVersion;
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    QString deviceProfile;
    QString executionClient;
    ExecutionSessionStatus status = ExecutionSessionStatus::unknown;
    QualityStatus qualityStatus = QualityStatus::unknown;
    ReportStatus reportStatus = ReportStatus::unknown;
    QList<ToolExecution> toolExecutions;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    std::optional<QDateTime> dispatchedAt;

    static ExecutionSession fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ExecutionSession&) const = default;
};

struct QualityIssue {
    QString ruleCode;
    QualitySeverity severity = QualitySeverity::unknown;
    QString message;
    std::optional<double> observedValue;
    std::optional<double> threshold;

    static QualityIssue fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const QualityIssue&) const = default;
};

struct QualityAssessment {
    QString qualityId;
    QualityScope scope = QualityScope::unknown;
    QString targetId;
    QualityStatus status = QualityStatus::unknown;
    QString ruleVersion;
    QDateTime calculatedAt;
    QList<QualityIssue> issues;
    Json inputSummary = Json::object();
    QString sessionId;
    QString snapshotId;
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    std::optional<qint64> memberId;
    QString memberName;
    QString memberCode;
    std::optional<qint64> memberAge;
    std::optional<qint64> memberGender;
    QString solutionId;
    QString solutionName;
    QString solutionVersion;

    // Computed on every read.
    bool hasBlockingIssue() const;
    ReportStatus resolvedReportStatus() const;

    static QualityAssessment fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const QualityAssessment&) const = default;
};

struct SourceRecordReference {
    QString recordType;
    QString recordId;
    std::optional<QString> sessionId;
    std::optional<QString> toolId;
    std::optional<QString> route;
    bool available = false;
    std::optional<QString> unavailableReason;

    static SourceRecordReference fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const SourceRecordReference&) const = default;
};

struct ReportDimensionResult {
    QString dimensionId;
    QString name;
    NumberMap rawMetrics;
    std::optional<double> standardScore;
    std::optional<double> percentile;
    QString riskDirection = QStringLiteral("higher");
    QString evidenceLevel = QStringLiteral("unknown");
    QString interpretation;
    QStringList limitations;

    static ReportDimensionResult fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ReportDimensionResult&) const = default;
};

struct NormMatchResult {
    QString toolId;
    QString metricId;
    NormMatchStatus matchStatus = NormMatchStatus::unknown;
    std::optional<QString> normId;
    std::optional<QString> normVersion;
    Json matchingConditions = Json::object();
    std::optional<QString> unmatchedReason;
    bool canStandardize = false;
    std::optional<QString> riskDirection;

    static NormMatchResult fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const NormMatchResult&) const = default;
};

// No key is required: an empty map is a blank report.
struct SolutionReport {
    QString reportId;
    QString sessionId;
    QString snapshotId;
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    QString reportVersion;
    ReportStatus status = ReportStatus::unknown;
    QDateTime generatedAt;
    QString qualityAssessmentId;
    QStringList normVersions;
    QList<ReportDimensionResult> dimensions;
    std::optional<qint64> reviewedBy;
    std::optional<QDateTime> reviewedAt;
    std::optional<QString> reviewComment;
    QList<NormMatchResult> normMatches;
    QStringList unmatchedNormReasons;
    std::optional<QString> qualityRuleVersion;
    Json machineReadableFields = Json::object();
    PdfExportStatus pdfExportStatus = PdfExportStatus::unknown;
    std::optional<QString> pdfExportId;
    std::optional<qint64> memberId;
    QString memberName;
    QString memberCode;
    std::optional<qint64> memberAge;
    std::optional<qint64> memberGender;
    QString solutionId;
    QString solutionName;
    QString solutionVersion;

    static SolutionReport fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const SolutionReport&) const = default;
};

struct LongitudinalPoint {
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    std::optional<QString> sessionId;
    std::optional<QString> solutionVersionId;
    std::optional<QString> deviceProfile;
    std::optional<QString> normVersion;
    QualityStatus qualityStatus = QualityStatus::unknown;
    ReportStatus reportStatus = ReportStatus::unknown;
    std::optional<QDateTime> executedAt;

    static LongitudinalPoint fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const LongitudinalPoint&) const = default;
};

// Values per timepoint, in the order their first keys arrived.
using TimepointValues = QList<std::pair<AssessmentTimepoint, double>>;

struct LongitudinalMeasure {
    QString metricId;
    QString name;
    TimepointValues values;
    std::optional<double> absoluteChange;
    std::optional<double> reliableChangeIndex;

    static LongitudinalMeasure fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const LongitudinalMeasure&) const = default;
};

struct LongitudinalAnalysis {
    QString analysisId;
    std::optional<qint64> memberId;
    QString snapshotId;
    LongitudinalComparability comparability = LongitudinalComparability::unknown;
    QStringList comparabilityReasons;
    QList<LongitudinalPoint> points;
    QList<LongitudinalMeasure> measures;
    QDateTime generatedAt;
    std::optional<QString> followUpRecommendation;
    std::optional<QDateTime> recommendedFollowUpDate;
    std::optional<qint64> reviewedBy;
    std::optional<QDateTime> reviewedAt;
    std::optional<QString> reviewComment;

    static LongitudinalAnalysis fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const LongitudinalAnalysis&) const = default;
};

}  // namespace solution
