#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "solution/core/solution_wire.h"

// What can be issued: library entries, published versions, snapshots and bindings.
namespace solution {

enum class DigitalSolutionStatus { published, offline, unauthorized, unknown };
enum class DigitalToolType { questionnaire, assessment, training, unknown };
enum class AssessmentTimepoint { t0, t1, t2, t3, custom, unknown };
enum class NormStrategy { automatic, specified, unknown };
enum class SolutionBindingScope { project, group, member, unknown };
enum class SolutionBindingStatus { pending, assigned, inProgress, completed, cancelled, unknown };

inline constexpr std::array<WireEntry<DigitalSolutionStatus>, 4> kDigitalSolutionStatusWire{{
    {DigitalSolutionStatus::published, "published"},
    {DigitalSolutionStatus::offline, "offline"},
    {DigitalSolutionStatus::unauthorized, "unauthorized"},
    {DigitalSolutionStatus::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<DigitalToolType>, 4> kDigitalToolTypeWire{{
    {DigitalToolType::questionnaire, "questionnaire"},
    {DigitalToolType::assessment, "assessment"},
    {DigitalToolType::training, "training"},
    {DigitalToolType::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<AssessmentTimepoint>, 6> kAssessmentTimepointWire{{
    {AssessmentTimepoint::t0, "T0"},
    {AssessmentTimepoint::t1, "T1"},
    {AssessmentTimepoint::t2, "T2"},
    {AssessmentTimepoint::t3, "T3"},
    {AssessmentTimepoint::custom, "custom"},
    {AssessmentTimepoint::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<NormStrategy>, 3> kNormStrategyWire{{
    {NormStrategy::automatic, "automatic"},
    {NormStrategy::specified, "specified"},
    {NormStrategy::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<SolutionBindingScope>, 4> kSolutionBindingScopeWire{{
    {SolutionBindingScope::project, "project"},
    {SolutionBindingScope::group, "group"},
    {SolutionBindingScope::member, "member"},
    {SolutionBindingScope::unknown, "unknown"},
}};
inline constexpr std::array<WireEntry<SolutionBindingStatus>, 6> kSolutionBindingStatusWire{{
    {SolutionBindingStatus::pending, "pending"},
    {SolutionBindingStatus::assigned, "assigned"},
    {SolutionBindingStatus::inProgress, "in_progress"},
    {SolutionBindingStatus::completed, "completed"},
    {SolutionBindingStatus::cancelled, "cancelled"},
    {SolutionBindingStatus::unknown, "unknown"},
}};

constexpr const auto& wireTable(DigitalSolutionStatus) { return kDigitalSolutionStatusWire; }
constexpr const auto& wireTable(DigitalToolType) { return kDigitalToolTypeWire; }
constexpr const auto& wireTable(AssessmentTimepoint) { return kAssessmentTimepointWire; }
constexpr const auto& wireTable(NormStrategy) { return kNormStrategyWire; }
constexpr const auto& wireTable(SolutionBindingScope) { return kSolutionBindingScopeWire; }
constexpr const auto& wireTable(SolutionBindingStatus) { return kSolutionBindingStatusWire; }

struct DigitalSolution {
    QString solutionId;
    QString solutionCode;
    QString name;
    std::optional<QString> description;
    QStringList scenes;
    QList<DigitalToolType> toolTypes;
    std::optional<QString> latestPublishedVersion;
    DigitalSolutionStatus status = DigitalSolutionStatus::unknown;
    QStringList permissionScope;
    std::optional<QDateTime> updatedAt;

    static DigitalSolution fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const DigitalSolution&) const = default;
};

struct ExecutionRules {
    bool allowPause = true;
    bool allowResume = true;
    bool segmented = false;
    bool requiresAllRequiredTools = true;

    static ExecutionRules fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const ExecutionRules&) const = default;
};

struct DeviceRequirements {
    QString orientation = QStringLiteral("landscape");
    bool requiresAudio = false;
    QStringList allowedDeviceProfiles;
    std::optional<qint64> minimumRefreshRate;

    static DeviceRequirements fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const DeviceRequirements&) const = default;
};

struct SolutionStepSummary {
    QString stepId;
    QString toolId;
    QString name;
    DigitalToolType type = DigitalToolType::unknown;
    bool required = true;
    qint64 estimatedMinutes = 0;
    std::optional<QString> executionTarget;

    static SolutionStepSummary fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const SolutionStepSummary&) const = default;
};

struct DigitalSolutionVersion {
    QString solutionVersionId;
    QString solutionId;
    QString version;
    QList<SolutionStepSummary> steps;
    ExecutionRules executionRules;
    QString reportTemplateId;
    QStringList availableNormProfileIds;
    QList<AssessmentTimepoint> supportedTimepoints;
    DeviceRequirements deviceRequirements;
    QString releaseNote;
    QDateTime publishedAt;

    static DigitalSolutionVersion fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const DigitalSolutionVersion&) const = default;
};

struct SolutionSnapshot {
    QString snapshotId;
    QString solutionId;
    QString solutionVersionId;
    QString version;
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    std::optional<qint64> memberId;
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    NormStrategy normStrategy = NormStrategy::unknown;
    QString reportTemplateVersion;
    QString qualityRuleVersion;
    qint64 createdBy = 0;
    QDateTime createdAt;
    QList<SolutionStepSummary> steps;
    QStringList normProfileIds;
    QString status = QStringLiteral("active");

    static SolutionSnapshot fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const SolutionSnapshot&) const = default;
};

struct SolutionBinding {
    QString bindingId;
    QString snapshotId;
    SolutionBindingScope scope = SolutionBindingScope::unknown;
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    std::optional<qint64> memberId;
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    NormStrategy normStrategy = NormStrategy::unknown;
    SolutionBindingStatus status = SolutionBindingStatus::unknown;
    std::optional<qint64> assignedBy;
    std::optional<QDateTime> assignedAt;
    std::optional<QDateTime> validFrom;
    std::optional<QDateTime> validTo;

    static SolutionBinding fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const SolutionBinding&) const = default;
};

}  // namespace solution
