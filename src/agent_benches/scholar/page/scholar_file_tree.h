#pragma once

#include <QAbstractItemModel>
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTreeView;

namespace agent_benches {

// One entry of the workspace tree. A link is never followed and counts as a file.
struct ScholarFileNode {
    QString name;
    QString relativePath;  // "/"-separated from the workspace root
    QString absolutePath;
    bool isDirectory = false;
    QList<ScholarFileNode> children;  // only top-level folders come with theirs

    bool operator==(const ScholarFileNode&) const = default;
};

// The top-level folders of the workspace (not hidden ones, never files), each with its first
// level, sorted by name; none when the workspace does not exist. Listed on a worker; throws
// framework::IoError when a folder cannot be read.
QCoro::Task<QList<ScholarFileNode>> scholarListRoots(QString workspacePath);
// A folder's entries without hidden ones, folders first, each group by name. Listed on a worker;
// throws framework::IoError when the folder cannot be read.
QCoro::Task<QList<ScholarFileNode>> scholarListChildren(QString absolutePath, QString relativePath);

// The tree's rows over the nodes: a folder's children are fetched on its first opening and kept
// while the model lives; an empty answer makes it known empty, a failure closes it again.
class ScholarFileTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    using ChildLoader = std::function<QCoro::Task<QList<ScholarFileNode>>(ScholarFileNode)>;
    enum Role { NodeRole = Qt::UserRole + 1, CanExpandRole, LoadingRole, ExpandedRole };

    explicit ScholarFileTreeModel(ChildLoader loader, QObject* parent = nullptr);
    ~ScholarFileTreeModel() override;

    // Replaces every node and forgets what was opened and loaded.
    void setRoots(const QList<ScholarFileNode>& roots);
    void setSelectedPath(std::optional<QString> path);
    void setExpanded(const QModelIndex& index, bool expanded);
    const ScholarFileNode* nodeAt(const QModelIndex& index) const;
    QModelIndex indexOf(const QString& relativePath) const;
    bool isLoading(const QString& relativePath) const { return _loading.contains(relativePath); }
    bool isKnownEmpty(const QString& relativePath) const {
        return _knownEmpty.contains(relativePath);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // A folder's loading failed: the view closes it.
    void loadFailed(const QModelIndex& index);

private:
    struct Item;
    Item* itemAt(const QModelIndex& index) const;
    QModelIndex indexOfItem(const Item* item) const;
    bool canExpand(const Item& item) const;
    void finishLoad(const QString& path, quint64 generation,
                    std::optional<QList<ScholarFileNode>> children);

    ChildLoader _loader;
    std::vector<std::unique_ptr<Item>> _roots;
    QSet<QString> _expanded;
    QSet<QString> _loading;
    QSet<QString> _knownEmpty;
    std::optional<QString> _selectedPath;
    quint64 _generation = 0;
};

// The workspace as a folder tree: a click opens or closes a folder, or calls the open callback
// with a file, except a link whose target leaves the workspace. Rows carry no depth indent.
class ScholarFileTree : public QWidget {
    Q_OBJECT

public:
    using OpenFile = std::function<void(const ScholarFileNode&)>;

    ScholarFileTree(QString workspaceRoot, ScholarFileTreeModel::ChildLoader loader, OpenFile open,
                    QWidget* parent = nullptr);

    void setRoots(const QList<ScholarFileNode>& roots) { _model->setRoots(roots); }
    void setSelectedPath(std::optional<QString> path) { _model->setSelectedPath(std::move(path)); }
    ScholarFileTreeModel* model() const { return _model; }
    QTreeView* view() const { return _view; }

protected:
    // Return and Enter open the current row as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void activate(const QModelIndex& index);

    QString _workspaceRoot;
    OpenFile _open;
    ScholarFileTreeModel* _model;
    QTreeView* _view;
};

}  // namespace agent_benches
