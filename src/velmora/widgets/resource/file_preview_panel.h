#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/platform/unsaved_work.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/resource/models/open_file_tab.h"

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace velmora {

class FileTabBar;
struct OpenFileEvent;

// The multi-tab preview and editor of workspace files, at most kMaxTabs open: markdown (preview
// or edit), HTML (a static preview or the code), CSV as a table, pictures, anything else as
// text. A file is shown only when its path resolves inside the roots, at open and again at
// save; otherwise its tab says "文件不存在: " and the path. The tab's name comes from the path.
// Files are read whole (without a size limit, strict UTF-8) and written
// through the atomic writer, both off the UI thread; a result for a tab closed meanwhile is
// dropped. Edited markdown is written by the panel and then handed to the save handler; edited
// HTML only to the save handler. Only a save that succeeded clears the edited state. Closing an
// edited tab asks first; a full panel evicts its oldest unedited tab and refuses to open while
// all are edited. While a tab holds an unsaved edit, it is unsaved work ("文件") that every way
// out of the page and the quit question ask about. Listens to OpenFileEvent on the agent bus.
// UI thread.
class FilePreviewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 10;
    // The host's save of `content` for `file`; throws to report a failure.
    using SaveHandler = std::function<QCoro::Task<>(WorkspaceFile file, QString content)>;

    explicit FilePreviewPanel(AttachmentRoots roots, QWidget* parent = nullptr);
    ~FilePreviewPanel() override;

    // None: markdown is still written to the file; HTML edits cannot be saved.
    void setSaveHandler(SaveHandler handler);
    void setRoots(AttachmentRoots roots);
    // Called after close-all, before the all-closed callback.
    void setOnClose(std::function<void()> onClose) { _onClose = std::move(onClose); }
    // Called when the last tab was closed and after close-all.
    void setOnAllTabsClosed(std::function<void()> callback) {
        _onAllTabsClosed = std::move(callback);
    }

    // The host's file: opened (or selected) when it differs from the one passed before.
    void setFile(const WorkspaceFile& file);
    // A tab with the same path comes to the front and is not read again; otherwise a new tab is
    // added and loaded, a full panel first closing its oldest unedited tab.
    void _openFile(const WorkspaceFile& file);
    void _selectTab(const QString& path);
    // An edited tab is closed only after "确定" on the question.
    void _closeTab(const QString& path);
    void _closeAllTabs();
    void _toggleMdViewMode(const QString& path);
    void _toggleHtmlViewMode(const QString& path);
    void _copyContent(const QString& path);
    void _saveContent(const QString& path);
    void _openInBrowser(const QString& path);
    void _refreshHtmlPreview(const QString& path);

    // Whether a tab holds an edit that was not saved.
    bool hasUnsavedEdits() const;
    // The paths of the open tabs, in opening order.
    QList<QString> openPaths() const;
    std::optional<QString> activePath() const { return _active; }
    // The record of the tab of `path`, valid until the next change.
    const OpenFileTab* tabFor(const QString& path) const;
    // The editor the tab of `path` shows (markdown in edit view, HTML in code view), if any.
    QPlainTextEdit* editorFor(const QString& path) const;
    // The header's "保存" button while the tab of `path` is active and offers it.
    QToolButton* saveButtonFor(const QString& path) const;
    // The active tab's header button with the tooltip `tip`, if shown.
    QToolButton* headerButton(const QString& tip) const;
    FileTabBar* tabBar() const { return _tabBar; }

Q_SIGNALS:
    // A tab finished loading (its content, or why not, is shown).
    void fileLoaded(const QString& path);
    // A save of the tab of `path` ended (`ok` false: it failed).
    void saveFinished(const QString& path, bool ok);

private:
    struct Tab;

    Tab* find(const QString& path) const;
    void activate(const QString& path);
    void removeTab(const QString& path);
    void removeAllTabs();
    void loadFileContent(const QString& path);
    void initControllersForTab(Tab& tab);
    void onEdited(const QString& path);
    void finishSave(const QString& path, const QString& text, std::optional<QString> failure);
    void handleOpenFileEvent(const OpenFileEvent& event);
    void refresh();
    void refreshHeader();
    void refreshBody(Tab& tab);

    AttachmentRoots _roots;
    SaveHandler _save;
    std::function<void()> _onClose;
    framework::UnsavedWork _unsaved{QStringLiteral("文件"), this};
    std::function<void()> _onAllTabsClosed;
    std::optional<WorkspaceFile> _hostFile;
    FileTabBar* _tabBar = nullptr;
    QWidget* _header = nullptr;
    QWidget* _divider = nullptr;
    QStackedWidget* _pages = nullptr;
    QWidget* _empty = nullptr;
    QList<Tab*> _tabs;
    std::optional<QString> _active;
    VelmicSubscription _openFileSubscription;
};

}  // namespace velmora
