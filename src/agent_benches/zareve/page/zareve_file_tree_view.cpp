#include "agent_benches/zareve/page/zareve_file_tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

namespace {

constexpr int kFileIndexRole = Qt::UserRole + 1;  // -1 for directories
constexpr int kRelativePathRole = Qt::UserRole + 2;

}  // namespace

ZareveFileTreeView::ZareveFileTreeView(OpenCallback onOpen, QWidget* parent)
    : QTreeView(parent), _onOpen(std::move(onOpen)), _model(new QStandardItemModel(this)) {
    setModel(_model);
    setHeaderHidden(true);
    setIndentation(12);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIconSize(QSize(18, 18));
    connect(this, &QTreeView::clicked, this, &ZareveFileTreeView::openIndex);
}

void ZareveFileTreeView::setTree(const ZareveLibraryFileNode& root) {
    _model->clear();
    _files.clear();
    const QColor color = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    auto* top = new QStandardItem(framework::kitIcon(QStringLiteral("folder"), color, 18),
                                  QStringLiteral("知识库文件"));
    top->setData(-1, kFileIndexRole);
    top->setData(root.relativePath, kRelativePathRole);
    _model->appendRow(top);
    addChildren(top, root);
    expand(top->index());
    setSelectedPath(_selectedPath);
}

void ZareveFileTreeView::addChildren(QStandardItem* parent, const ZareveLibraryFileNode& node) {
    const QColor color = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    for (const ZareveLibraryFileNode& child : node.children) {
        auto* item =
            new QStandardItem(framework::kitIcon(child.isDirectory ? QStringLiteral("folder")
                                                                   : QStringLiteral("description"),
                                                 color, 18),
                              child.name);
        item->setData(child.relativePath, kRelativePathRole);
        item->setToolTip(child.relativePath);
        if (child.isDirectory) {
            item->setData(-1, kFileIndexRole);
            parent->appendRow(item);
            addChildren(item, child);
        } else {
            item->setData(int(_files.size()), kFileIndexRole);
            _files.append(child);
            parent->appendRow(item);
        }
    }
}

QStandardItem* ZareveFileTreeView::itemFor(const QString& relativePath) const {
    const QModelIndexList found =
        _model->match(_model->index(0, 0), kRelativePathRole, relativePath, 1,
                      Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : _model->itemFromIndex(found.first());
}

void ZareveFileTreeView::setSelectedPath(const std::optional<QString>& relativePath) {
    _selectedPath = relativePath;
    QStandardItem* item = nullptr;
    if (relativePath) {
        item = itemFor(*relativePath);
        if (item && item->data(kFileIndexRole).toInt() < 0) item = nullptr;
    }
    if (item) {
        setCurrentIndex(item->index());
    } else {
        clearSelection();
    }
}

void ZareveFileTreeView::openIndex(const QModelIndex& index) {
    const int file = index.data(kFileIndexRole).toInt();
    if (!index.isValid() || file < 0 || file >= _files.size()) return;
    if (_onOpen) _onOpen(_files.at(file));
}

void ZareveFileTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openIndex(currentIndex());
        if (currentIndex().data(kFileIndexRole).toInt() >= 0) {
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

}  // namespace agent_benches
