#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "quintarel/widgets/file/models/murn_file_entry.h"

class QLabel;
class QToolButton;
class QTreeView;

namespace framework {
class ElidedLabel;
}

namespace quintarel {

class MurnFileTreeModel;

struct MurnFileBrowserOptions {
    QString rootPath;
    QString title;
    // Carried, not shown ("workspace", "ext_" + alias).
    std::optional<QString> vfsAlias;
    bool readOnly = false;
    bool initiallyExpanded = false;
    // A file row was tapped; only for files inside rootPath with links followed.
    std::function<void(MurnFileEntry)> onFileTap;
    std::optional<QString> selectedPath;
    int maxDepth = 4;
    int depth = 0;
    // Listing rootPath was denied (EACCES, EPERM).
    std::function<void()> onAccessDenied;
};

// A collapsible section over one folder: a header (chevron, folder icon, title, the count of
// entries once listed, "只读"/"读写", refresh) above a tree whose sub-folders list themselves
// when first expanded, down to maxDepth levels. It only lists: folders are read on a worker,
// lazily, at most 200 visible entries each, and a result is applied only for the current rootPath.
// The tree is as tall as its rows; the host scrolls. UI thread.
class MurnFileBrowser : public QWidget {
    Q_OBJECT
public:
    explicit MurnFileBrowser(MurnFileBrowserOptions options, QWidget* parent = nullptr);
    ~MurnFileBrowser() override;

    // The host's rebuild: another rootPath forgets the listing (and lists again when expanded);
    // the same rootPath keeps it and takes the title, badges, selection and callbacks.
    void setOptions(MurnFileBrowserOptions options);
    const MurnFileBrowserOptions& options() const { return _options; }

    bool isExpanded() const { return _internalExpanded; }
    void _toggleExpanded();
    // The refresh button: forgets the root's listing and lists it again.
    void refresh();

    // The root folder's state.
    bool isLoading() const;
    const std::optional<QList<MurnFileEntry>>& entries() const;
    const std::optional<QString>& error() const;
    bool permissionLost() const;

    MurnFileTreeModel* model() const { return _model; }
    QTreeView* tree() const { return _tree; }
    QLabel* countBadge() const { return _count; }
    QLabel* permissionBadge() const { return _permission; }

Q_SIGNALS:
    // A folder's listing (the root's or a sub-folder's) was applied.
    void listingApplied(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _loadEntries();
    void loadFolder(const QModelIndex& folder);
    void openRow(const QModelIndex& index);
    void refreshHeader();
    void fitHeight();

    MurnFileBrowserOptions _options;
    bool _internalExpanded = false;
    MurnFileTreeModel* _model = nullptr;
    QTreeView* _tree = nullptr;
    QWidget* _header = nullptr;
    QLabel* _chevron = nullptr;
    QLabel* _folderIcon = nullptr;
    framework::ElidedLabel* _title = nullptr;
    QLabel* _count = nullptr;
    QLabel* _permission = nullptr;
    QToolButton* _refresh = nullptr;
};

}  // namespace quintarel
