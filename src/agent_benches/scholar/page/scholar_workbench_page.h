#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <variant>

#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "agent_benches/scholar/page/scholar_file_tree.h"
#include "framework/platform/unsaved_work.h"
#include "velmora/widgets/chat_panel/chat_panel_services.h"

class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace velmora {
class CoreWorkspacePanel;
class SessionManager;
}  // namespace velmora

namespace agent_benches {

class ScholarArchiveButton;
class ScholarArchiveService;
class ScholarBenchRuntime;
class ScholarRestoreBanner;
class ScholarWorkbenchController;
class ScholarWorkspaceService;

// A workspace file in the preview.
struct ScholarFilePreview {
    QString relativePath;  // "/"-separated, as the tree gives it
    QString absolutePath;
    QString name;

    bool operator==(const ScholarFilePreview&) const = default;
};

// A delivered draft in the preview.
struct ScholarDraftPreview {
    ScholarDraftRef draft;

    bool operator==(const ScholarDraftPreview&) const = default;
};

using ScholarPreview = std::variant<ScholarFilePreview, ScholarDraftPreview>;

// The research workbench of one project: the workspace tree, an optional preview of a file or a
// delivered draft, and the chat with the bench's coordinator, side by side. It reads the
// controller and never opens or closes the runtime itself, except through "重试". Results of a
// listing or a save are applied only while the page lives, a listing only while the runtime
// it was started for is still shown. The services and the controller must outlive the page or
// be replaced first; the chat's services go to its chat panel. While a delivered draft is not
// saved to the workspace, it is unsaved work ("研究草稿") that every way out of the page and the
// quit question ask about. UI thread.
class ScholarBenchWorkbenchPage : public QWidget {
    Q_OBJECT

public:
    static inline const QString kLockedCode = QStringLiteral("scholar_bench.project_locked");

    ScholarBenchWorkbenchPage(ScholarWorkbenchController* controller,
                              const ScholarWorkspaceService& workspace,
                              const ScholarArchiveService& archive, velmora::ChatPanelServices chat,
                              QWidget* parent = nullptr);
    ~ScholarBenchWorkbenchPage() override;

    void setController(ScholarWorkbenchController* controller);

    const std::optional<ScholarPreview>& preview() const { return _preview; }
    const std::optional<QString>& layoutKey() const { return _layoutKey; }
    const std::shared_ptr<ScholarBenchRuntime>& attachedRuntime() const { return _attached; }
    const QList<ScholarFileNode>& roots() const { return _roots; }
    bool isTreeLoading() const { return _treeLoading; }
    const std::optional<QString>& treeError() const { return _treeError; }
    bool isSaving() const { return _saving; }
    // Null until the working view has a width.
    QSplitter* splitter() const { return _splitter; }
    ScholarFileTree* fileTree() const { return _tree; }
    velmora::CoreWorkspacePanel* chatPanel() const { return _chatPanel; }
    ScholarRestoreBanner* restoreBanner() const { return _banner; }

    void _closePreview();
    void _refreshTree();
    void _openFile(const ScholarFileNode& node);
    void _saveDraftToWorkspace();

Q_SIGNALS:
    void previewChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class View { none, noBinding, error, locked, working };

    void rebuild();
    void showView(View view);
    QWidget* buildMessageView(bool locked);
    QWidget* buildWorkingView();
    void _syncRuntime();
    void _detachRuntime();
    void _onDraftsChanged();
    void _ensureSplitController(double width);
    void disposeSplitController();
    void setPreview(std::optional<ScholarPreview> preview);
    void refreshTreePane();
    void refreshChatPane();
    void rebuildPreviewPane();
    QWidget* buildDraftPanel(const ScholarDraftRef& draft);
    QString projectName() const;

    QPointer<ScholarWorkbenchController> _controller;
    QMetaObject::Connection _controllerChanged;
    const ScholarWorkspaceService& _workspace;
    const ScholarArchiveService& _archive;
    const velmora::ChatPanelServices _chatServices;

    std::optional<ScholarPreview> _preview;
    std::optional<QString> _layoutKey;
    std::shared_ptr<ScholarBenchRuntime> _attached;
    std::shared_ptr<velmora::SessionManager> _sessions;
    std::optional<ScholarDraftController::ListenerId> _draftListener;
    QList<ScholarFileNode> _roots;
    bool _treeLoading = false;
    std::optional<QString> _treeError;
    bool _saving = false;

    View _view = View::none;
    QWidget* _current = nullptr;
    QWidget* _working = nullptr;
    QSplitter* _splitter = nullptr;
    // Panes kept across splitter rebuilds, so a layout change keeps the chat as it is.
    QWidget* _treePane = nullptr;
    QLabel* _treeTitle = nullptr;
    ScholarArchiveButton* _archiveButton = nullptr;
    QToolButton* _refreshButton = nullptr;
    QStackedWidget* _treeBody = nullptr;
    QLabel* _treeMessage = nullptr;
    ScholarFileTree* _tree = nullptr;
    QWidget* _chatPane = nullptr;
    QWidget* _launching = nullptr;
    QLabel* _launchingText = nullptr;
    velmora::CoreWorkspacePanel* _chatPanel = nullptr;
    QWidget* _previewPane = nullptr;
    QPointer<ScholarRestoreBanner> _banner;
    framework::UnsavedWork _unsavedDrafts{QStringLiteral("研究草稿"), this};
};

}  // namespace agent_benches
