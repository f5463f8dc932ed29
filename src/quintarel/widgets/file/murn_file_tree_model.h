#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "quintarel/widgets/file/models/murn_file_entry.h"
#include "quintarel/widgets/file/murn_folder_listing.h"

namespace quintarel {

// The rows of one Murn file browser: the root folder's entries and, below each sub-folder row,
// that folder's own listing once it was expanded. Every folder node keeps its own browser state
// (loading, entries, error, permission lost, empty sub-folders). A folder at level maxDepth or
// deeper is a placeholder ("name/ ..."), an empty one an inert row; a folder still loading, failed
// or empty shows one status row. UI thread.
class MurnFileTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class RowKind { folder, file, emptyFolder, deepFolder, loading, error, denied, empty };
    enum Role { KindRole = Qt::UserRole + 1, PathRole, SizeTextRole, SelectedRole, LevelRole };

    struct Node {
        RowKind kind = RowKind::folder;
        MurnFileEntry entry;
        QString text;  // the status rows' text
        int level = 0;
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        // Folder state.
        bool loading = false;
        std::optional<QList<MurnFileEntry>> entries;
        std::optional<QString> error;
        bool permissionLost = false;
        QSet<QString> emptyDirs;
        quint64 ticket = 0;
    };

    explicit MurnFileTreeModel(QObject* parent = nullptr);
    ~MurnFileTreeModel() override;

    // Forgets everything below a new root folder at tree level `depth`.
    void reset(const QString& rootPath, int depth, int maxDepth);
    Node* rootNode() const { return _root.get(); }
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node) const;

    // Marks a folder loading (its one row "加载中...") and returns the ticket its listing needs.
    quint64 beginLoad(Node* folder);
    // The folder of `ticket` takes the listing; false when that load is no longer wanted.
    bool applyListing(quint64 ticket, const MurnFolderListing& listing);
    // The folder whose load carries `ticket`, or null.
    Node* pendingFolder(quint64 ticket) const;

    void setSelectedPath(std::optional<QString> path);
    const std::optional<QString>& selectedPath() const { return _selectedPath; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void replaceChildren(Node* folder, std::vector<std::unique_ptr<Node>> rows);
    std::unique_ptr<Node> statusRow(Node* folder, RowKind kind, QString text) const;
    void notifySelection(Node* folder, const QString& path);

    std::unique_ptr<Node> _root;
    int _maxDepth = 4;
    quint64 _nextTicket = 0;
    std::vector<std::pair<quint64, Node*>> _pending;
    std::optional<QString> _selectedPath;
};

// The file-type icon name and colour of an extension ("" for none).
struct MurnFileIconStyle {
    QString icon;
    QColor color;
};
MurnFileIconStyle murnFileIconStyle(const QString& extension);

}  // namespace quintarel
