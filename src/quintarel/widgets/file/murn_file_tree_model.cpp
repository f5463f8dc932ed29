#include "quintarel/widgets/file/murn_file_tree_model.h"

#include <QColor>

#include "framework/constants/app_colors.h"
#include "framework/platform/kit_icon.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace quintarel {

MurnFileIconStyle murnFileIconStyle(const QString& ext) {
    const QColor neutral = velmora::chatScheme().onSurfaceVariant;
    auto in = [&ext](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (ext == QLatin1String(name)) return true;
        }
        return false;
    };
    if (ext == u"pdf") return {QStringLiteral("picture_as_pdf"), QColor(0xFFEF5350)};
    if (in({"md", "mdx"})) return {QStringLiteral("article"), QColor(0xFF42A5F5)};
    if (in({"html", "htm"})) return {QStringLiteral("language"), framework::AppColors::mainColor()};
    if (ext == QLatin1String(kMurnExtraSourceExtension))
        return {QStringLiteral("code"), QColor(0xFF26A69A)};
    if (ext == u"py") return {QStringLiteral("code"), QColor(0xFFFBC02D)};
    if (in({"js", "ts", "jsx", "tsx"})) return {QStringLiteral("code"), QColor(0xFFFDD835)};
    if (ext == u"json") return {QStringLiteral("data_object"), QColor(0xFFAB47BC)};
    if (in({"yaml", "yml"})) return {QStringLiteral("data_object"), QColor(0xFF5C6BC0)};
    if (in({"xml", "toml", "ini"})) return {QStringLiteral("code"), QColor(0xFF8D6E63)};
    if (ext == u"csv") return {QStringLiteral("table_chart"), QColor(0xFF4CAF50)};
    if (in({"xlsx", "xls"})) return {QStringLiteral("table_chart"), QColor(0xFF43A047)};
    if (in({"png", "jpg", "jpeg", "gif", "webp", "svg"}))
        return {QStringLiteral("image"), QColor(0xFFF06292)};
    if (in({"txt", "log"})) return {QStringLiteral("description"), neutral};
    if (in({"zip", "gz", "tar"})) return {QStringLiteral("folder_zip"), QColor(0xFFFFB300)};
    return {QStringLiteral("insert_drive_file"), neutral};
}

MurnFileTreeModel::MurnFileTreeModel(QObject* parent)
    : QAbstractItemModel(parent), _root(std::make_unique<Node>()) {}

MurnFileTreeModel::~MurnFileTreeModel() = default;

void MurnFileTreeModel::reset(const QString& rootPath, int depth, int maxDepth) {
    beginResetModel();
    _pending.clear();
    _maxDepth = maxDepth;
    _root = std::make_unique<Node>();
    _root->entry = MurnFileEntry::make(rootPath, true, 0);
    _root->level = depth;
    endResetModel();
}

MurnFileTreeModel::Node* MurnFileTreeModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid()) return _root.get();
    return static_cast<Node*>(index.internalPointer());
}

QModelIndex MurnFileTreeModel::indexOf(const Node* node) const {
    if (!node || !node->parent) return {};
    const auto& siblings = node->parent->children;
    for (size_t row = 0; row < siblings.size(); ++row) {
        if (siblings[row].get() == node) return createIndex(int(row), 0, const_cast<Node*>(node));
    }
    return {};
}

std::unique_ptr<MurnFileTreeModel::Node> MurnFileTreeModel::statusRow(Node* folder, RowKind kind,
                                                                      QString text) const {
    auto row = std::make_unique<Node>();
    row->kind = kind;
    row->text = std::move(text);
    row->level = folder->level + 1;
    row->parent = folder;
    return row;
}

void MurnFileTreeModel::replaceChildren(Node* folder, std::vector<std::unique_ptr<Node>> rows) {
    const QModelIndex parent = indexOf(folder);
    if (!folder->children.empty()) {
        beginRemoveRows(parent, 0, int(folder->children.size()) - 1);
        // Loads below the rows that go are no longer wanted.
        std::erase_if(_pending, [folder](const auto& pending) {
            for (Node* up = pending.second; up; up = up->parent) {
                if (up->parent == folder) return true;
            }
            return false;
        });
        folder->children.clear();
        endRemoveRows();
    }
    if (rows.empty()) return;
    beginInsertRows(parent, 0, int(rows.size()) - 1);
    folder->children = std::move(rows);
    endInsertRows();
}

quint64 MurnFileTreeModel::beginLoad(Node* folder) {
    const quint64 ticket = ++_nextTicket;
    std::erase_if(_pending, [folder](const auto& pending) { return pending.second == folder; });
    _pending.emplace_back(ticket, folder);
    folder->ticket = ticket;
    folder->loading = true;
    folder->error.reset();
    folder->permissionLost = false;
    std::vector<std::unique_ptr<Node>> rows;
    rows.push_back(statusRow(folder, RowKind::loading, QStringLiteral("加载中...")));
    replaceChildren(folder, std::move(rows));
    return ticket;
}

MurnFileTreeModel::Node* MurnFileTreeModel::pendingFolder(quint64 ticket) const {
    for (const auto& [t, node] : _pending) {
        if (t == ticket) return node;
    }
    return nullptr;
}

bool MurnFileTreeModel::applyListing(quint64 ticket, const MurnFolderListing& listing) {
    Node* folder = pendingFolder(ticket);
    if (!folder) return false;
    std::erase_if(_pending, [ticket](const auto& pending) { return pending.first == ticket; });
    folder->loading = false;
    std::vector<std::unique_ptr<Node>> rows;
    if (listing.error) {
        // The entries already shown stay known; only the rows say why.
        folder->error = listing.error;
        folder->permissionLost = listing.permissionLost;
        if (listing.permissionLost)
            rows.push_back(statusRow(folder, RowKind::denied,
                                     QStringLiteral("权限已失效，请点击上方\"重新授权\"恢复访问")));
        else
            rows.push_back(statusRow(folder, RowKind::error, *listing.error));
        replaceChildren(folder, std::move(rows));
        return true;
    }
    folder->entries = listing.entries;
    folder->emptyDirs = listing.emptyDirs;
    if (listing.entries.isEmpty())
        rows.push_back(statusRow(folder, RowKind::empty, QStringLiteral("目录为空")));
    for (const MurnFileEntry& entry : listing.entries) {
        auto row = std::make_unique<Node>();
        row->entry = entry;
        row->level = folder->level + 1;
        row->parent = folder;
        if (!entry.isDir)
            row->kind = RowKind::file;
        else if (row->level >= _maxDepth)
            row->kind = RowKind::deepFolder;
        else if (listing.emptyDirs.contains(entry.path))
            row->kind = RowKind::emptyFolder;
        else
            row->kind = RowKind::folder;
        rows.push_back(std::move(row));
    }
    replaceChildren(folder, std::move(rows));
    return true;
}

void MurnFileTreeModel::notifySelection(Node* folder, const QString& path) {
    for (const auto& child : folder->children) {
        if (child->kind == RowKind::file && child->entry.path == path) {
            const QModelIndex at = indexOf(child.get());
            Q_EMIT dataChanged(at, at, {SelectedRole});
        }
        if (child->kind == RowKind::folder) notifySelection(child.get(), path);
    }
}

void MurnFileTreeModel::setSelectedPath(std::optional<QString> path) {
    if (path == _selectedPath) return;
    const std::optional<QString> before = std::exchange(_selectedPath, std::move(path));
    if (before) notifySelection(_root.get(), *before);
    if (_selectedPath) notifySelection(_root.get(), *_selectedPath);
}

QModelIndex MurnFileTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* folder = nodeOf(parent);
    if (column != 0 || row < 0 || !folder || row >= int(folder->children.size())) return {};
    return createIndex(row, 0, folder->children[size_t(row)].get());
}

QModelIndex MurnFileTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return indexOf(nodeOf(child)->parent);
}

int MurnFileTreeModel::rowCount(const QModelIndex& parent) const {
    const Node* folder = nodeOf(parent);
    return folder ? int(folder->children.size()) : 0;
}

int MurnFileTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool MurnFileTreeModel::hasChildren(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    return node && (node == _root.get() || node->kind == RowKind::folder);
}

QVariant MurnFileTreeModel::data(const QModelIndex& index, int role) const {
    const Node* node = nodeOf(index);
    if (!index.isValid() || !node) return {};
    switch (role) {
        case Qt::DisplayRole:
            if (node->kind == RowKind::deepFolder)
                return node->entry.name + QStringLiteral("/ ...");
            return node->text.isEmpty() ? node->entry.name : node->text;
        case Qt::ToolTipRole:
            return node->text.isEmpty() ? node->entry.path : QVariant();
        case KindRole:
            return int(node->kind);
        case PathRole:
            return node->entry.path;
        case SizeTextRole:
            return node->kind == RowKind::file ? node->entry.sizeDisplay() : QString();
        case SelectedRole:
            return node->kind == RowKind::file && _selectedPath &&
                   *_selectedPath == node->entry.path;
        case LevelRole:
            return node->level;
        default:
            return {};
    }
}

Qt::ItemFlags MurnFileTreeModel::flags(const QModelIndex& index) const {
    const Node* node = nodeOf(index);
    if (!index.isValid() || !node) return Qt::NoItemFlags;
    if (node->kind == RowKind::file || node->kind == RowKind::folder)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled;
}

}  // namespace quintarel
