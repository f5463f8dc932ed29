#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "velmora/core/task/models/workspace_file.h"
#include "velmora/widgets/parts/attachment_view_model.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace velmora {

class FileTabBar;

// The multi-tab preview and editor of workspace files, at most kMaxTabs open. A file is shown
// only when its path resolves inside the roots (else its tab says why). A UTF-8 text file of at
// most ReadOnlyFileViewer::maxTextBytes opens in an editable tab while a save handler is set;
// "保存" hands the edited text to the handler and shows whether it was stored. Anything else
// (pictures, larger or non-UTF-8 files, no handler) opens in a read-only viewer. Files are read
// off the UI thread. UI thread.
class FilePreviewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 10;
    // Stores the edited content of `file`; throws to report a failure.
    using SaveHandler = std::function<QCoro::Task<>(WorkspaceFile file, QString content)>;

    explicit FilePreviewPanel(AttachmentRoots roots, QWidget* parent = nullptr);
    ~FilePreviewPanel() override;

    // None: every tab is read-only from now on (open editors keep their text).
    void setSaveHandler(SaveHandler handler);
    void setRoots(AttachmentRoots roots);

    // A tab with the same path comes to the front; otherwise, with kMaxTabs open the oldest is
    // closed first, and a new tab is added and loaded.
    void _openFile(const WorkspaceFile& file);

    // The paths of the open tabs, oldest first.
    QList<QString> openPaths() const;
    std::optional<QString> activePath() const { return _active; }
    // The editor of the tab of `path`, when that tab is loaded and editable.
    QPlainTextEdit* editorFor(const QString& path) const;
    // The save button and status line of the tab of `path`, when it is editable.
    QPushButton* saveButtonFor(const QString& path) const;
    QLabel* statusFor(const QString& path) const;
    FileTabBar* tabBar() const { return _tabBar; }

Q_SIGNALS:
    // A tab finished loading (its content, or why not, is shown).
    void fileLoaded(const QString& path);
    // A save of the tab of `path` ended (`ok` false: the handler failed).
    void saveFinished(const QString& path, bool ok);

private:
    struct Tab;

    Tab* find(const QString& path) const;
    void activate(const QString& path);
    void closeTab(const QString& path);
    void refreshBar();
    void showContent(Tab& tab, const QString& text, bool editable);
    void showReadOnly(Tab& tab);
    void showMessage(Tab& tab, const QString& text);
    void save(const QString& path);

    AttachmentRoots _roots;
    SaveHandler _save;
    FileTabBar* _tabBar = nullptr;
    QStackedWidget* _pages = nullptr;
    QLabel* _empty = nullptr;
    QList<Tab*> _tabs;
    std::optional<QString> _active;
};

}  // namespace velmora
