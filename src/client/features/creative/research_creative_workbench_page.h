#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "agent_benches/creative/drafts/creative_bench_cloud_records.h"
#include "agent_benches/creative/spec/creative_spec.h"
#include "client/features/creative/kernel/creative_workbench_context.h"
#include "framework/core/json/json.h"
#include "velmora/widgets/chat_panel/chat_panel_services.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace framework {
class PreferenceStore;
}
namespace models {
class GenerateApi;
}
namespace agent_benches {
class CreativeBenchTabController;
class CreativeBenchWorkspaceShell;
}  // namespace agent_benches
namespace velmora {
class AgentExecutionStore;
class CoreWorkspacePanel;
class MessageStore;
class ScenarioRuntimeController;
class SessionManager;
}  // namespace velmora

namespace client {

class CreativeWorkbenchController;
class PreviewDeviceFrame;
class ResearchCreativeGenerationRuntime;

struct ResearchCreativeWorkbenchServices {
    std::shared_ptr<models::GenerateApi> generateApi;
    std::shared_ptr<framework::PreferenceStore> preferences;
    // The conversation's chat panel's.
    velmora::ChatPanelServices chat;
};

// What the bench page hands the workbench: whose form it is, the chat of the bench's sandbox,
// the generated deliveries, the run's saved draft and where a changed draft goes.
struct ResearchCreativeWorkbenchInputs {
    CreativeWorkbenchContext context;
    std::shared_ptr<velmora::MessageStore> messageStore;
    std::shared_ptr<velmora::AgentExecutionStore> agentExecutionStore;
    std::shared_ptr<velmora::SessionManager> sessionManager;
    // Each delivered form opens as the new draft; none without a runtime.
    ResearchCreativeGenerationRuntime* generationRuntime = nullptr;
    velmora::ScenarioRuntimeController* scenarioController = nullptr;
    std::optional<QString> draftId;
    // The run's {"spec", "revision"}; empty when the run has none.
    framework::Json runSnapshot = framework::Json::object();
    std::function<void(framework::Json)> markDirty;
};

enum class CreativePreviewDevice { mobile, desktop };

// The card-workflow workbench: the chat with the generation agent, the form's code view and its
// live preview in a phone or desktop frame, over one CreativeWorkbenchController. Opens the
// draft named, else the run's draft, else the local one; a draft that cannot be opened shows
// only the failure. Reports outcomes in snack bars while it is shown. Its teardown hands the
// last state to `markDirty` at once and releases the controller after its local save. The
// stores, the runtime and the scenario controller must outlive the page. UI thread.
class ResearchCreativeWorkbenchPage : public QWidget {
    Q_OBJECT
public:
    ResearchCreativeWorkbenchPage(ResearchCreativeWorkbenchServices services,
                                  ResearchCreativeWorkbenchInputs inputs,
                                  QWidget* parent = nullptr);
    ~ResearchCreativeWorkbenchPage() override;

    CreativeWorkbenchController& controller() const { return *_controller; }
    bool isLoading() const { return _loading; }
    const std::optional<QString>& restoreError() const { return _restoreError; }
    CreativePreviewDevice previewDevice() const { return _device; }
    bool isSubmittingReview() const { return _submittingReview; }
    agent_benches::CreativeBenchTabController* tabs() const { return _tabs; }
    // Null until the restore has finished without a failure.
    agent_benches::CreativeBenchWorkspaceShell* shell() const { return _shell; }
    PreviewDeviceFrame* previewFrame() const { return _frame; }

    // The current revision's graph, or the validation failure, as JSON indented by two spaces.
    QString toolsJsonSource() const;
    // A copy of the current form under another title.
    agent_benches::CreativeSpec _copy(const QString& title) const;
    void setPreviewDevice(CreativePreviewDevice device);

    QCoro::Task<> _restore();
    QCoro::Task<> _runPreview();
    QCoro::Task<> _saveCloudDraft();
    QCoro::Task<> _forkCloudDraft();
    QCoro::Task<> _saveAndPrepareReview();
    QCoro::Task<> _createNew();
    QCoro::Task<> _showHistory();
    QCoro::Task<> _openHistoryDraft(agent_benches::CreativeDraftSummary draft);
    QCoro::Task<> _openRuntimeDelivery(agent_benches::CreativeSpec spec);

    // "已上线", "草稿", "审核中" for 1, 2, 3; "不可用" otherwise.
    static QString statusLabel(qint64 status);
    // Epoch milliseconds as local "yyyy-MM-dd HH:mm:ss.SSS".
    static QString updateTimeText(qint64 epochMs);

Q_SIGNALS:
    // After every render; tests and the bench page follow the page through it.
    void rendered();

private:
    // True while the page is still shown afterwards.
    QCoro::Task<bool> _prepareAndConfirmReview();
    QCoro::Task<> _resetConversationForNewForm();
    void _onChanged();
    void render();
    void buildWorkbench();
    QWidget* buildConversation();
    QWidget* buildEditor();
    QWidget* buildPreview();
    void renderEditor();
    void renderPreview();
    void renderActions();
    void rebuildCanvas();
    void launch(QCoro::Task<> action, const QString& what);

    ResearchCreativeWorkbenchServices _services;
    ResearchCreativeWorkbenchInputs _inputs;
    std::shared_ptr<CreativeWorkbenchController> _controller;
    agent_benches::CreativeBenchTabController* _tabs = nullptr;
    QMetaObject::Connection _deliveries;
    bool _loading = true;
    std::optional<QString> _restoreError;
    CreativePreviewDevice _device = CreativePreviewDevice::mobile;
    bool _submittingReview = false;

    QStackedLayout* _faces = nullptr;
    QLabel* _errorFace = nullptr;
    agent_benches::CreativeBenchWorkspaceShell* _shell = nullptr;
    velmora::CoreWorkspacePanel* _conversation = nullptr;
    // Code pane.
    QLabel* _revisionLabel = nullptr;
    QLineEdit* _titleField = nullptr;
    std::optional<QString> _titleDraftId;
    qint64 _titleRevision = -1;
    QToolButton* _undo = nullptr;
    QToolButton* _redo = nullptr;
    QPushButton* _saveButton = nullptr;
    QPushButton* _reviewInEditor = nullptr;
    QListWidget* _cards = nullptr;
    QPushButton* _forkButton = nullptr;
    QPlainTextEdit* _source = nullptr;
    std::optional<agent_benches::CreativeSpec> _compiledSpec;
    QString _compiledText;
    // Preview pane and its actions.
    QVBoxLayout* _notices = nullptr;
    QWidget* _canvasHost = nullptr;
    PreviewDeviceFrame* _frame = nullptr;
    QWidget* _emptyState = nullptr;
    QString _canvasKey;
    CreativePreviewDevice _canvasDevice = CreativePreviewDevice::mobile;
    QToolButton* _phone = nullptr;
    QToolButton* _desktop = nullptr;
    QPushButton* _runButton = nullptr;
    QPushButton* _reviewButton = nullptr;
};

}  // namespace client
