#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"

namespace agent_benches {

using framework::Json;

enum class ZareveTaskTemplate {
    guidelineDigest,
    medicationLibrary,
    evidenceDigest,
    workbenchReference,
    topicUpdate,
    draftReview
};
enum class ZareveTaskSourceStrategy {
    metadataSearch,
    chinesePublisherMetadata,
    licensedOriginal,
    userProvidedOriginal
};
enum class ZareveTaskLifecycle {
    planned,
    awaitingConfirmation,
    running,
    blocked,
    draftReady,
    cancelled,
    failed,
    completed
};
enum class ZareveTaskBlockReason {
    sourceOriginalRequired,
    sourceUnsupported,
    budgetUnavailable,
    versionConflict,
    permissionDenied,
    remotePipelineUnavailable
};
QString zareveWireName(ZareveTaskTemplate value);
QString zareveWireName(ZareveTaskSourceStrategy value);
QString zareveWireName(ZareveTaskLifecycle value);
QString zareveWireName(ZareveTaskBlockReason value);
// The Chinese label users see and the prompt names.
QString zareveTaskLabel(ZareveTaskTemplate value);
QString zareveTaskLabel(ZareveTaskSourceStrategy value);

namespace ZareveTaskBlockReasonPresentation {
// The reason a runtime failure code stands for, by exact text.
std::optional<ZareveTaskBlockReason> fromFailureCode(const QString& code);
// The feedback line the reason adds.
QString feedbackLine(ZareveTaskBlockReason reason);
}  // namespace ZareveTaskBlockReasonPresentation

// The scope of a task, which the model may not rewrite. The constructor throws
// ZareveArgumentError "zareve_workbench.task_spec_invalid".
class ZareveTaskSpec {
public:
    ZareveTaskSpec(QString taskId, QString libraryId, QString goal, QStringList resourceTypes,
                   QStringList targetWorkbenches, QString sourceStrategy);

    const QString& taskId() const { return _taskId; }
    const QString& libraryId() const { return _libraryId; }
    const QString& goal() const { return _goal; }
    const QStringList& resourceTypes() const { return _resourceTypes; }
    const QStringList& targetWorkbenches() const { return _targetWorkbenches; }
    const QString& sourceStrategy() const { return _sourceStrategy; }

    Json toJson() const;
    // Strict; throws ZareveFormatError "zareve_workbench.invalid_<key>" or
    // "zareve_workbench.unknown_or_missing_field".
    static ZareveTaskSpec fromJson(const Json& value);
    bool operator==(const ZareveTaskSpec&) const = default;

private:
    QString _taskId;
    QString _libraryId;
    QString _goal;
    QStringList _resourceTypes;
    QStringList _targetWorkbenches;
    QString _sourceStrategy;
};

// One task of a library. The constructor throws ZareveArgumentError
// "zareve_workbench.library_task_invalid" for a run reference or time that does not read.
class LibraryTask {
public:
    LibraryTask(ZareveTaskSpec spec, ZareveTaskLifecycle lifecycle, std::optional<QString> runRef,
                QString updatedAt);

    const ZareveTaskSpec& spec() const { return _spec; }
    ZareveTaskLifecycle lifecycle() const { return _lifecycle; }
    const std::optional<QString>& runRef() const { return _runRef; }
    const QString& updatedAt() const { return _updatedAt; }
    // The same task in another lifecycle, stamped now.
    LibraryTask moved(ZareveTaskLifecycle lifecycle) const;

    Json toJson() const;
    static LibraryTask fromJson(const Json& value);
    bool operator==(const LibraryTask&) const = default;

private:
    ZareveTaskSpec _spec;
    ZareveTaskLifecycle _lifecycle;
    std::optional<QString> _runRef;
    QString _updatedAt;
};

struct ZareveTaskPlan {
    LibraryTask task;
    ZareveTaskTemplate taskTemplate;
    ZareveTaskSourceStrategy sourceStrategy;
    QStringList feedback;

    bool operator==(const ZareveTaskPlan&) const = default;
};

// The open library's task: planned, confirmed by the first accepted send, blocked, resumed and
// turned into the hidden task prompt. State file "zareve-task-plan/v1". UI thread only.
class ZareveTaskLauncherController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY changed)
    Q_PROPERTY(qint64 planSequence READ planSequence NOTIFY changed)
    Q_PROPERTY(bool nativeMessageAccepted READ nativeMessageAccepted NOTIFY changed)
    Q_PROPERTY(bool canSendToRuntime READ canSendToRuntime NOTIFY changed)
public:
    explicit ZareveTaskLauncherController(QObject* parent = nullptr);

    const std::optional<ZareveTaskPlan>& plan() const { return _plan; }
    bool hasPlan() const { return _plan.has_value(); }
    qint64 planSequence() const { return _planSequence; }
    bool nativeMessageAccepted() const { return _nativeMessageAccepted; }

    // A new plan awaiting confirmation, as the planner dialog confirms it; the input alone no
    // longer replaces it. Throws ZareveArgumentError "zareve_task.plan_scope_required".
    void planTask(const QString& goal, bool hasAuthorizedOriginal, const QString& libraryId,
                  ZareveTaskSourceStrategy strategy, ZareveTaskTemplate taskTemplate);
    // Re-plans an unconfirmed plan that the planner did not make from the user's input.
    bool matchAndPlanFromInput(const QString& input, const QString& description,
                               const QString& libraryId, const QString& name);
    bool canSendToRuntime() const;
    // Throws framework::StateError "zareve_task.confirmation_required" or ZareveArgumentError
    // "zareve_task.message_required".
    QString consumeNativePrompt(const QString& input, const QString& description,
                                const QString& name, const QStringList& sources) const;
    void markNativeMessageAccepted();
    void markExecutionStopped(const QString& message);
    void markDraftReady();
    bool reportRuntimeFailure(const QString& failureCode);
    void clearForLibrarySwitch();
    // None without a plan.
    std::optional<Json> toJson() const;
    // Takes a stored state of this library; anything that does not read leaves the state.
    void restore(const Json& value, const QString& libraryId);

Q_SIGNALS:
    void changed();

private:
    void makePlan(const QString& goal, bool hasAuthorizedOriginal, const QString& libraryId,
                  ZareveTaskSourceStrategy strategy, ZareveTaskTemplate taskTemplate,
                  bool fromPlanner);
    void block(const QString& line);

    std::optional<ZareveTaskPlan> _plan;
    qint64 _planSequence = 0;
    bool _nativeMessageAccepted = false;
    // Kept in memory only: the state file stays as it was.
    bool _planFromPlanner = false;
};

}  // namespace agent_benches
