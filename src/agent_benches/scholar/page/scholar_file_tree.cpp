#include "agent_benches/scholar/page/scholar_file_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "framework/core/errors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/theme_tokens.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/core/worker_thread.h"

namespace agent_benches {

namespace {

// Direct entries without following links; throws when the folder cannot be read.
QFileInfoList treeEntriesOf(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        throw framework::IoError(QStringLiteral("cannot list ") + folder);
    return QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

bool folderNotLink(const QFileInfo& entry) { return entry.isDir() && !entry.isSymLink(); }

QList<ScholarFileNode> childNodesOf(const QString& absolute, const QString& relative) {
    QList<ScholarFileNode> nodes;
    for (const QFileInfo& entry : treeEntriesOf(absolute)) {
        const QString name = entry.fileName();
        if (name.isEmpty() || name.startsWith(u'.')) continue;
        nodes.append({name, relative + u'/' + name, entry.filePath(), folderNotLink(entry), {}});
    }
    std::sort(nodes.begin(), nodes.end(), [](const ScholarFileNode& a, const ScholarFileNode& b) {
        if (a.isDirectory != b.isDirectory) return a.isDirectory;
        return a.name < b.name;
    });
    return nodes;
}

QList<ScholarFileNode> rootNodesOf(const QString& workspace) {
    if (!QFileInfo(workspace).isDir()) return {};
    QList<ScholarFileNode> nodes;
    for (const QFileInfo& entry : treeEntriesOf(workspace)) {
        const QString name = entry.fileName();
        if (!folderNotLink(entry) || name.startsWith(u'.')) continue;
        nodes.append({name, name, entry.filePath(), true, childNodesOf(entry.filePath(), name)});
    }
    std::sort(nodes.begin(), nodes.end(),
              [](const ScholarFileNode& a, const ScholarFileNode& b) { return a.name < b.name; });
    return nodes;
}

using TreeListing = std::variant<QList<ScholarFileNode>, QString>;

struct ListRootsWork {
    QString workspace;
    TreeListing operator()() const {
        try {
            return rootNodesOf(workspace);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

struct ListChildrenWork {
    QString absolute;
    QString relative;
    TreeListing operator()() const {
        try {
            return childNodesOf(absolute, relative);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

QList<ScholarFileNode> listingOrThrow(const TreeListing& listing) {
    if (const auto* error = std::get_if<QString>(&listing)) throw framework::IoError(*error);
    return std::get<QList<ScholarFileNode>>(listing);
}

// The loader's answer, or none when it failed.
QCoro::Task<std::optional<QList<ScholarFileNode>>> loadQuietly(
    ScholarFileTreeModel::ChildLoader loader, ScholarFileNode node) {
    try {
        co_return co_await loader(std::move(node));
    } catch (...) {
        co_return std::nullopt;
    }
}

// Folder rows and file rows at two fixed insets, with a chevron or a loading mark at the end.
class TreeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kFileInset = 18;

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* node =
            index.data(ScholarFileTreeModel::NodeRole).value<const ScholarFileNode*>();
        QStyleOptionViewItem row = option;
        if (node && !node->isDirectory) row.rect.adjust(kFileInset, 0, 0, 0);
        row.rect.adjust(0, 0, -20, 0);
        QStyledItemDelegate::paint(p, row, index);
        if (!node || !node->isDirectory) return;
        const QRectF mark(option.rect.right() - 18, option.rect.center().y() - 7, 14, 14);
        const QColor colour = framework::AppTheme::tokens().scheme.onSurfaceVariant;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (index.data(ScholarFileTreeModel::LoadingRole).toBool()) {
            p->setPen(QPen(colour, 2));
            p->drawArc(mark.adjusted(2, 2, -2, -2), 90 * 16, 270 * 16);
        } else if (index.data(ScholarFileTreeModel::CanExpandRole).toBool()) {
            const bool open = index.data(ScholarFileTreeModel::ExpandedRole).toBool();
            p->drawPixmap(mark.toRect(),
                          framework::kitIconPixmap(open ? QStringLiteral("expand_more")
                                                        : QStringLiteral("chevron_right"),
                                                   colour, 14, p->device()->devicePixelRatioF()));
        }
        p->restore();
    }
};

}  // namespace

QCoro::Task<QList<ScholarFileNode>> scholarListRoots(QString workspacePath) {
    ListRootsWork work{std::move(workspacePath)};
    const TreeListing listing = co_await velmora::runOnWorker(std::move(work));
    co_return listingOrThrow(listing);
}

QCoro::Task<QList<ScholarFileNode>> scholarListChildren(QString absolutePath,
                                                        QString relativePath) {
    ListChildrenWork work{std::move(absolutePath), std::move(relativePath)};
    const TreeListing listing = co_await velmora::runOnWorker(std::move(work));
    co_return listingOrThrow(listing);
}

struct ScholarFileTreeModel::Item {
    ScholarFileNode node;
    Item* parent = nullptr;
    std::vector<std::unique_ptr<Item>> children;
    bool loaded = false;

    Item(ScholarFileNode n, Item* p) : node(std::move(n)), parent(p) {
        for (const ScholarFileNode& child : node.children)
            children.push_back(std::make_unique<Item>(child, this));
    }
};

ScholarFileTreeModel::ScholarFileTreeModel(ChildLoader loader, QObject* parent)
    : QAbstractItemModel(parent), _loader(std::move(loader)) {}

ScholarFileTreeModel::~ScholarFileTreeModel() = default;

void ScholarFileTreeModel::setRoots(const QList<ScholarFileNode>& roots) {
    beginResetModel();
    ++_generation;
    _roots.clear();
    for (const ScholarFileNode& node : roots)
        _roots.push_back(std::make_unique<Item>(node, nullptr));
    _expanded.clear();
    _loading.clear();
    _knownEmpty.clear();
    endResetModel();
}

void ScholarFileTreeModel::setSelectedPath(std::optional<QString> path) {
    const std::optional<QString> before = std::exchange(_selectedPath, std::move(path));
    for (const auto& p : {before, _selectedPath}) {
        if (!p) continue;
        const QModelIndex at = indexOf(*p);
        if (at.isValid()) Q_EMIT dataChanged(at, at);
    }
}

void ScholarFileTreeModel::setExpanded(const QModelIndex& index, bool expanded) {
    const Item* item = itemAt(index);
    if (!item) return;
    if (expanded) {
        _expanded.insert(item->node.relativePath);
    } else {
        _expanded.remove(item->node.relativePath);
    }
    Q_EMIT dataChanged(index, index);
}

const ScholarFileNode* ScholarFileTreeModel::nodeAt(const QModelIndex& index) const {
    const Item* item = itemAt(index);
    return item ? &item->node : nullptr;
}

QModelIndex ScholarFileTreeModel::indexOf(const QString& relativePath) const {
    const std::vector<std::unique_ptr<Item>>* level = &_roots;
    const Item* found = nullptr;
    QString prefix;
    for (const QString& segment : relativePath.split(u'/')) {
        prefix = prefix.isEmpty() ? segment : prefix + u'/' + segment;
        const auto it = std::find_if(level->begin(), level->end(), [&](const auto& item) {
            return item->node.relativePath == prefix;
        });
        if (it == level->end()) return {};
        found = it->get();
        level = &found->children;
    }
    return indexOfItem(found);
}

ScholarFileTreeModel::Item* ScholarFileTreeModel::itemAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Item*>(index.internalPointer()) : nullptr;
}

QModelIndex ScholarFileTreeModel::indexOfItem(const Item* item) const {
    if (!item) return {};
    const auto& siblings = item->parent ? item->parent->children : _roots;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& sibling) { return sibling.get() == item; });
    return createIndex(int(it - siblings.begin()), 0, const_cast<Item*>(item));
}

bool ScholarFileTreeModel::canExpand(const Item& item) const {
    if (!item.node.isDirectory) return false;
    if (!item.children.empty()) return true;
    return !_knownEmpty.contains(item.node.relativePath);
}

QModelIndex ScholarFileTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& level = parent.isValid() ? itemAt(parent)->children : _roots;
    if (column != 0 || row < 0 || row >= int(level.size())) return {};
    return createIndex(row, 0, level[size_t(row)].get());
}

QModelIndex ScholarFileTreeModel::parent(const QModelIndex& index) const {
    const Item* item = itemAt(index);
    return item ? indexOfItem(item->parent) : QModelIndex();
}

int ScholarFileTreeModel::rowCount(const QModelIndex& parent) const {
    return int(parent.isValid() ? itemAt(parent)->children.size() : _roots.size());
}

int ScholarFileTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool ScholarFileTreeModel::hasChildren(const QModelIndex& parent) const {
    return parent.isValid() ? canExpand(*itemAt(parent)) : !_roots.empty();
}

bool ScholarFileTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Item* item = itemAt(parent);
    return item && item->node.isDirectory && item->children.empty() && !item->loaded &&
           !_knownEmpty.contains(item->node.relativePath) &&
           !_loading.contains(item->node.relativePath);
}

void ScholarFileTreeModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const ScholarFileNode node = itemAt(parent)->node;
    _loading.insert(node.relativePath);
    Q_EMIT dataChanged(parent, parent);
    framework::bindTo(
        this, loadQuietly(_loader, node),
        [this, path = node.relativePath,
         generation = _generation](std::optional<QList<ScholarFileNode>> children) {
            // From the event loop: a loader that answers at once must not end the load inside
            // the view's own expansion.
            QTimer::singleShot(0, this, [this, path, generation, children] {
                finishLoad(path, generation, children);
            });
        },
        QStringLiteral("workspace tree listing"));
}

void ScholarFileTreeModel::finishLoad(const QString& path, quint64 generation,
                                      std::optional<QList<ScholarFileNode>> children) {
    if (generation != _generation) return;
    _loading.remove(path);
    const QModelIndex at = indexOf(path);
    Item* item = itemAt(at);
    if (!item) return;
    if (!children) {
        _expanded.remove(path);
        Q_EMIT dataChanged(at, at);
        Q_EMIT loadFailed(at);
        return;
    }
    if (children->isEmpty()) {
        _knownEmpty.insert(path);
        item->loaded = true;
        Q_EMIT dataChanged(at, at);
        return;
    }
    beginInsertRows(at, 0, int(children->size()) - 1);
    for (const ScholarFileNode& child : *children)
        item->children.push_back(std::make_unique<Item>(child, item));
    item->loaded = true;
    endInsertRows();
    Q_EMIT dataChanged(at, at);
}

QVariant ScholarFileTreeModel::data(const QModelIndex& index, int role) const {
    const Item* item = itemAt(index);
    if (!item) return {};
    const ScholarFileNode& node = item->node;
    const bool open = node.isDirectory && canExpand(*item) && _expanded.contains(node.relativePath);
    const auto& scheme = framework::AppTheme::tokens().scheme;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return node.name;
        case Qt::AccessibleTextRole:
            return node.relativePath;
        case Qt::DecorationRole:
            return framework::kitIcon(
                node.isDirectory ? (open ? QStringLiteral("folder_open") : QStringLiteral("folder"))
                                 : QStringLiteral("insert_drive_file"),
                open ? scheme.primary : scheme.onSurfaceVariant, 18);
        case Qt::ForegroundRole:
            return open ? scheme.primary : scheme.onSurface;
        case Qt::BackgroundRole:
            if (!node.isDirectory && _selectedPath == node.relativePath)
                return scheme.secondaryContainer;
            return {};
        case NodeRole:
            return QVariant::fromValue(&node);
        case CanExpandRole:
            return canExpand(*item);
        case LoadingRole:
            return _loading.contains(node.relativePath);
        case ExpandedRole:
            return open;
        default:
            return {};
    }
}

ScholarFileTree::ScholarFileTree(QString workspaceRoot, ScholarFileTreeModel::ChildLoader loader,
                                 OpenFile open, QWidget* parent)
    : QWidget(parent),
      _workspaceRoot(std::move(workspaceRoot)),
      _open(std::move(open)),
      _model(new ScholarFileTreeModel(std::move(loader), this)),
      _view(new QTreeView(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_view);
    _view->setModel(_model);
    _view->setHeaderHidden(true);
    _view->setIndentation(0);
    _view->setRootIsDecorated(false);
    _view->setUniformRowHeights(true);
    _view->setExpandsOnDoubleClick(false);
    _view->setItemDelegate(new TreeRowDelegate(_view));
    _view->setTextElideMode(Qt::ElideRight);
    _view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model's selected path is the only mark; the view's own selection would keep a clicked
    // row highlighted after a draft took the preview.
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    connect(_view, &QTreeView::expanded, _model,
            [this](const QModelIndex& index) { _model->setExpanded(index, true); });
    connect(_view, &QTreeView::collapsed, _model,
            [this](const QModelIndex& index) { _model->setExpanded(index, false); });
    connect(_model, &ScholarFileTreeModel::loadFailed, _view,
            [this](const QModelIndex& index) { _view->collapse(index); });
    connect(_view, &QTreeView::clicked, this, &ScholarFileTree::activate);
    _view->installEventFilter(this);
}

bool ScholarFileTree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            activate(_view->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScholarFileTree::activate(const QModelIndex& index) {
    const ScholarFileNode* node = _model->nodeAt(index);
    if (!node) return;
    if (node->isDirectory) {
        _view->setExpanded(index, !_view->isExpanded(index));
        return;
    }
    // A link is read through: its target must stay in the workspace.
    if (!velmora::isConfinedTo(node->absolutePath, _workspaceRoot)) return;
    if (_open) _open(*node);
}

}  // namespace agent_benches
