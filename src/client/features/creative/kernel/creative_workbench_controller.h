#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

#include "agent_benches/creative/editor/creative_bench_editor.h"
#include "agent_benches/creative/preview/creative_workflow_artifact_builder.h"
#include "agent_benches/creative/shell/creative_bench_author_state.h"
#include "client/features/creative/kernel/creative_workbench_context.h"
#include "framework/core/json/json.h"

namespace framework {
class AsyncMutex;
}
namespace agent_benches {
class CreativeWorkflowCardAdapter;
}

namespace client {

// The model of the card-workflow workbench: the form as a revision history, its debounced local
// copy, its cloud draft with status and review, the local preview and the agent's deliveries.
// `changed` is the change callback. UI thread only.
class CreativeWorkbenchController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isReadOnly READ isReadOnly NOTIFY changed)
    Q_PROPERTY(bool canFork READ canFork NOTIFY changed)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY changed)
public:
    static constexpr int kLocalSaveDebounceMs = 350;

    CreativeWorkbenchController(ResearchCreativeCloudServices cloud,
                                CreativeWorkbenchContext context,
                                SharedPreferencesCreativeLocalDraftStore localDrafts,
                                QObject* parent = nullptr);
    ~CreativeWorkbenchController() override;

    // "未命名表单": one required input card "请填写内容" (data key "answer") and the end card.
    static agent_benches::CreativeSpec defaultForm();

    bool isReadOnly() const;
    bool canFork() const;
    agent_benches::CreativeWorkbenchAuthorState authorState() const;
    // A preview ran and the form changed since.
    bool previewRestartRequired() const;
    const agent_benches::CreativeBenchEditor& editor() const { return _editor; }
    bool hasUnsavedChanges() const { return _unsaved; }
    const agent_benches::CreativeBenchCloudDraftSession& cloudSession() const { return _session; }
    // Shared with the views that show it; a released session refuses every further action.
    const std::shared_ptr<agent_benches::CreativeWorkflowCardAdapter>& previewSession() const {
        return _preview;
    }
    const QString& previewSessionKey() const { return _previewKey; }
    const std::optional<QString>& previewBlockReason() const { return _previewBlock; }
    const std::optional<agent_benches::CreativeBenchReviewPreparation>& preparedReview() const {
        return _prepared;
    }
    const std::optional<agent_benches::CreativeBenchPublicationSnapshot>& publication() const {
        return _publication;
    }
    QString localDraftKey() const;

    // Queues the current revision's write behind the earlier ones; ends when it is written. A
    // failed write is logged and the queue goes on.
    QCoro::Task<> saveLocal();
    // Writes at once when there are unsaved changes or a pending save, then waits for the chain.
    QCoro::Task<> flushLocalSave();
    QCoro::Task<bool> restore();
    QCoro::Task<bool> restoreFromRunSnapshot(framework::Json snapshot);
    // {"spec": the canonical JSON of the current revision, "revision": its number}.
    framework::Json snapshotForRun() const;

    // Throw CreativeBenchResourceException "creative_bench.draft.read_only" on a read-only form.
    void replace(agent_benches::CreativeSpec spec);
    void undo();
    void redo();
    QCoro::Task<> createNew();
    // Ignored while the form is read-only.
    void acceptRuntimeDelivery(const agent_benches::CreativeSpec& spec);

    QCoro::Task<> openCloudDraft(QString draftId);
    QCoro::Task<> forkCloudDraft();
    QCoro::Task<bool> saveCloudDraft();
    QCoro::Task<> refreshPublicationStatus();
    QCoro::Task<QList<agent_benches::CreativeDraftSummary>> loadCloudHistory();
    QCoro::Task<bool> prepareReview();
    QCoro::Task<bool> submitPreparedReview();

    // Never throws; a start that fails sets the block reason and keeps the running preview.
    QCoro::Task<bool> runCurrentPreview();

    // Flushes the local save, then releases the preview.
    QCoro::Task<> dispose();

Q_SIGNALS:
    void changed();

private:
    void _requireEditable() const;
    void _markDirtyAndScheduleLocalSave();
    void _releasePreview();
    void _newSaveScope();
    bool _pushDecoded(const QString& text);

    ResearchCreativeCloudServices _cloud;
    CreativeLocalDraftKey _key;
    SharedPreferencesCreativeLocalDraftStore _localDrafts;
    agent_benches::CreativeBenchEditor _editor;
    QTimer _debounce;
    // Local writes in the order they were scheduled; shared with the writes under way.
    std::shared_ptr<framework::AsyncMutex> _writes;
    bool _generationCompleted = false;
    std::optional<agent_benches::CreativeWorkflowArtifact> _previewArtifact;
    std::shared_ptr<agent_benches::CreativeWorkflowCardAdapter> _preview;
    QMetaObject::Connection _previewMessages;
    QString _previewKey;
    std::optional<QString> _previewBlock;
    int _previewCount = 0;
    bool _unsaved = false;
    agent_benches::CreativeBenchCloudDraftSession _session;
    std::optional<agent_benches::CreativeBenchPublicationSnapshot> _publication;
    std::optional<agent_benches::CreativeBenchReviewPreparation> _prepared;
    QString _saveScope;
    agent_benches::CreativeBenchDraftAccess _access =
        agent_benches::CreativeBenchDraftAccess::editable;
    bool _reviewLock = false;
};

}  // namespace client
