#include "agent_benches/zareve/page/zareve_review_batch_list.h"

#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

namespace {

// The goal on one line: its line breaks read as spaces.
QString oneLineGoal(const QString& goal) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return QString(goal).replace(breaks, QStringLiteral(" "));
}

// Rows asked for no width of their own: the view makes each as wide as the column, and a goal
// that does not fit is cut with an ellipsis there instead of widening the list.
class ColumnWideRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {1, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

}  // namespace

QString zareveReviewProgressText(const ZareveSourceReviewBatch& batch) {
    const qint64 total = batch.items.size();
    return QStringLiteral("已审核 ") + QString::number(total - batch.pendingCount()) +
           QStringLiteral("/") + QString::number(total) + QStringLiteral(" · 已通过 ") +
           QString::number(batch.approvedCount());
}

ZareveReviewBatchList::ZareveReviewBatchList(SelectCallback onSelect, QWidget* parent)
    : QWidget(parent), _onSelect(std::move(onSelect)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    auto* heading = new QLabel(QStringLiteral("待审核资料批次"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    _list = new QListView(this);
    _list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _list->setUniformItemSizes(true);
    _list->setTextElideMode(Qt::ElideRight);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setItemDelegate(new ColumnWideRowDelegate(_list));
    _model = new QStandardItemModel(_list);
    _list->setModel(_model);
    column->addWidget(_list, 1);
    auto choose = [this](const QModelIndex& index) {
        if (index.row() >= 0 && index.row() < _batches.size() && _onSelect)
            _onSelect(_batches.at(index.row()));
    };
    connect(_list, &QListView::clicked, this, choose);
    connect(_list, &QListView::activated, this, choose);
    hide();
}

void ZareveReviewBatchList::setBatches(const QList<ZareveSourceReviewBatch>& batches,
                                       const std::optional<QString>& selectedBatchId) {
    _batches = batches;
    _model->clear();
    const QColor color = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    for (const ZareveSourceReviewBatch& batch : _batches) {
        auto* item = new QStandardItem(
            framework::kitIcon(QStringLiteral("assignment"), color, 18),
            oneLineGoal(batch.goal) + QLatin1Char('\n') + zareveReviewProgressText(batch));
        item->setToolTip(batch.batchId);
        _model->appendRow(item);
        if (selectedBatchId && batch.batchId == *selectedBatchId)
            _list->setCurrentIndex(item->index());
    }
    setVisible(!_batches.isEmpty());
}

}  // namespace agent_benches
