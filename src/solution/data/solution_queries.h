#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "solution/core/solution_catalogue.h"
#include "solution/core/solution_runtime.h"

// What the screens ask the solution endpoints; each writes its body keys in a fixed order and
// leaves out what is unset or blank.
namespace solution {

struct SolutionQuery {
    qint64 current = 1;
    qint64 size = 20;
    std::optional<QString> keyword;
    std::optional<QString> scene;

    Json toJson() const;
};

struct SolutionDetailQuery {
    QString solutionId;
    std::optional<QString> version;

    Json toJson() const;
};

struct CreateSnapshotRequest {
    QString solutionVersionId;
    SolutionBindingScope scope = SolutionBindingScope::unknown;
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    QList<qint64> memberIds;
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    NormStrategy normStrategy = NormStrategy::unknown;

    Json toJson() const;
};

struct CreateBindingRequest {
    QString snapshotId;
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    QList<qint64> memberIds;
    AssessmentTimepoint timepoint = AssessmentTimepoint::unknown;
    NormStrategy normStrategy = NormStrategy::unknown;
    std::optional<QString> normProfileId;
    bool onlyUnassigned = false;
    QString auditReason;

    Json toJson() const;
};

// The scope and page of a runtime list.
struct PagedRuntimeQuery {
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    std::optional<QString> snapshotId;
    qint64 current = 1;
    qint64 size = 20;

    Json toJson() const;
};

struct ExecutionQuery : PagedRuntimeQuery {};

struct ReportQuery : PagedRuntimeQuery {
    std::optional<QString> sessionId;
    std::optional<ReportStatus> status;
    std::optional<QString> keyword;

    Json toJson() const;
};

struct QualityQuery {
    QualityScope scope = QualityScope::unknown;
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    std::optional<QString> sessionId;

    Json toJson() const;
};

struct LongitudinalQuery {
    std::optional<qint64> projectId;
    std::optional<qint64> groupId;
    std::optional<QString> solutionId;
    QList<AssessmentTimepoint> timepoints;

    Json toJson() const;
};

}  // namespace solution
