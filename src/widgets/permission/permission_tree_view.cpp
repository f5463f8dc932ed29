#include "widgets/permission/permission_tree_view.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "widgets/permission/permission_tree_model.h"

namespace widgets {

namespace {

const QColor kGuide(0xC8, 0xC8, 0xC8);

// Paints the row as usual, then the description right-aligned in grey.
class DescriptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QString description = index.data(PermissionTreeModel::DescriptionRole).toString();
        if (description.isEmpty()) return;
        const QFontMetrics metrics(option.font);
        const int width = option.rect.width() / 2;
        const QRect area(option.rect.right() - width - 8, option.rect.top(), width,
                         option.rect.height());
        painter->save();
        painter->setPen(QColor(0x99, 0x99, 0x99));
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                          metrics.elidedText(description, Qt::ElideRight, width));
        painter->restore();
    }
};

}  // namespace

PermissionTreeView::PermissionTreeView(bool showDescriptions, QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(24);
    setExpandsOnDoubleClick(false);
    if (showDescriptions) setItemDelegate(new DescriptionDelegate(this));
    connect(this, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setExpanded(index, !isExpanded(index)); });
}

void PermissionTreeView::drawBranches(QPainter* painter, const QRect& rect,
                                      const QModelIndex& index) const {
    QTreeView::drawBranches(painter, rect, index);
    if (!index.parent().isValid()) return;
    // A function row: the line down from its module, and the elbow into the row.
    const int indent = indentation();
    const int x = rect.right() - indent + indent / 2;
    const int midY = rect.center().y();
    const bool last = index.row() == model()->rowCount(index.parent()) - 1;
    painter->save();
    painter->setPen(kGuide);
    painter->drawLine(x, rect.top(), x, last ? midY : rect.bottom());
    painter->drawLine(x, midY, rect.right(), midY);
    painter->restore();
}

}  // namespace widgets
