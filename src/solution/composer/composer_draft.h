#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "solution/composer/composer_tool.h"
#include "solution/core/solution_catalogue.h"
#include "solution/core/solution_wire.h"

namespace solution {

// One tool step of a draft: the step record that published versions are read back with, and
// the tool's code and dimension for the screen.
struct ComposerStep {
    SolutionStepSummary step;
    QString code;
    ComposerToolDimension dimension = ComposerToolDimension::other;

    // A new step for a picked tool, with a new UUID as its step id.
    static ComposerStep fromTool(const ComposerTool& tool);
    Json toJson() const { return step.toJson(); }
};

// The composer's editable draft, owned by its screen and changed in place.
struct ComposerDraft {
    QString code;
    QString name;
    std::optional<QString> description;
    QStringList scenes;  // in the order they were chosen
    QList<AssessmentTimepoint> timepoints;
    QList<ComposerStep> steps;
    ExecutionRules rules;
    DeviceRequirements device;

    qint64 estimatedTotalMinutes() const;
};

enum class ComposerIssueSeverity { blocking, warning };

struct ComposerIssue {
    ComposerIssueSeverity severity;
    QString message;

    bool operator==(const ComposerIssue&) const = default;
};

struct ComposerValidationResult {
    QList<ComposerIssue> blocking;
    QList<ComposerIssue> warnings;

    bool isValid() const { return blocking.isEmpty(); }
};

// Pure: the fixed checks of a draft, in their order; never fails.
struct ComposerDraftValidator {
    static ComposerValidationResult validate(const ComposerDraft& draft);
};

// The body of one publish, built from the draft when the user confirms.
struct PublishSolutionDraftRequest {
    QString solutionCode;
    QString name;
    QStringList scenes;
    QString version;
    std::optional<QString> description;
    QString releaseNote;
    QStringList toolTypes;
    QList<Json> steps;
    Json executionRules;
    Json deviceRequirements;
    QStringList supportedTimepoints;
    QString reportTemplateId;
    QStringList availableNormProfileIds;

    // `versionField` as typed ("1.0.0" when blank), the trimmed `releaseNote`.
    static PublishSolutionDraftRequest fromDraft(const ComposerDraft& draft,
                                                 const QString& versionField,
                                                 const QString& releaseNote);
    // {"solution", "version", "publishScope"}, keys in their fixed order, texts trimmed.
    Json toJson() const;
};

// The version a blank or padded version field publishes.
QString composerVersion(const QString& versionField);

struct PublishSolutionDraftResult {
    QString solutionId;
    QString version;
    QString status = QStringLiteral("published");

    // Throws framework::FormatError "Expected composer response map." unless the reply and its
    // "data" are maps; a missing id is empty, for the screen to refuse.
    static PublishSolutionDraftResult fromResponse(const Json& reply);
};

}  // namespace solution
