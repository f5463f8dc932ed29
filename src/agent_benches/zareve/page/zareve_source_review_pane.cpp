#include "agent_benches/zareve/page/zareve_source_review_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "agent_benches/zareve/page/zareve_landed_data_pane.h"
#include "agent_benches/zareve/page/zareve_review_batch_list.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"

namespace agent_benches {

ZareveSourceReviewPane::ZareveSourceReviewPane(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), _callbacks(std::move(callbacks)) {
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("待审核来源"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    _summary = new QLabel(this);
    _summary->setTextFormat(Qt::PlainText);
    _summary->setWordWrap(true);
    column->addWidget(_summary);
    const QColor iconColor = framework::AppTheme::tokens().scheme.primary;
    auto* commands = new QHBoxLayout();
    _freeze = new QPushButton(framework::kitIcon(QStringLiteral("save"), iconColor, 16),
                              QStringLiteral("冻结通过项"), this);
    _normalize = new QPushButton(framework::kitIcon(QStringLiteral("play"), iconColor, 16),
                                 QStringLiteral("开始规范化"), this);
    for (QPushButton* button : {_freeze, _normalize}) {
        button->setAutoDefault(false);
        commands->addWidget(button);
    }
    commands->addStretch(1);
    column->addLayout(commands);
    _items = new QListView(this);
    _items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _items->setUniformItemSizes(true);
    _model = new QStandardItemModel(_items);
    _items->setModel(_model);
    column->addWidget(_items, 1);
    auto* actions = new QHBoxLayout();
    _approve = new QPushButton(QStringLiteral("通过"), this);
    _reject = new QPushButton(QStringLiteral("拒绝"), this);
    _duplicate = new QPushButton(QStringLiteral("重复"), this);
    for (QPushButton* button : {_approve, _reject, _duplicate}) {
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    actions->addStretch(1);
    column->addLayout(actions);

    connect(_freeze, &QPushButton::clicked, this, [this] {
        if (_callbacks.onFreeze) _callbacks.onFreeze();
    });
    connect(_normalize, &QPushButton::clicked, this, [this] {
        if (_callbacks.onNormalize) _callbacks.onNormalize();
    });
    connect(_items, &QListView::activated, this, [this](const QModelIndex& index) {
        if (_batch && index.row() >= 0 && index.row() < _batch->items.size() && _callbacks.onOpen)
            _callbacks.onOpen(_batch->items.at(index.row()));
    });
    connect(_approve, &QPushButton::clicked, this,
            [this] { decide(ZareveSourceReviewDecision::approved); });
    connect(_reject, &QPushButton::clicked, this,
            [this] { decide(ZareveSourceReviewDecision::rejected); });
    connect(_duplicate, &QPushButton::clicked, this,
            [this] { decide(ZareveSourceReviewDecision::duplicate); });
}

void ZareveSourceReviewPane::setBatch(const ZareveSourceReviewBatch& batch, bool canDecide,
                                      bool approvedKnown, bool canNormalize,
                                      const QMap<QString, Json>& details) {
    const int row = _items->currentIndex().row();
    _batch = batch;
    const qint64 total = batch.items.size();
    _summary->setText(batch.goal + QStringLiteral("\n已审核 ") +
                      QString::number(total - batch.pendingCount()) + QStringLiteral("/") +
                      QString::number(total) + QStringLiteral("，已通过 ") +
                      QString::number(batch.approvedCount()));
    _freeze->setVisible(batch.pendingCount() == 0 && !approvedKnown);
    _freeze->setEnabled(canDecide);
    _normalize->setVisible(approvedKnown && canNormalize);
    _model->clear();
    for (const ZareveSourceReviewItem& item : batch.items) {
        // The staged title when one is known, the source id beside the decision then.
        const QString id = item.source.id;
        const QString title = zareveHitText(details, id, "title", QString());
        QString row =
            (title.isEmpty() ? id : title) + QLatin1Char('\n') + zareveWireName(item.decision);
        if (!title.isEmpty()) row += QStringLiteral(" · ") + id;
        _model->appendRow(new QStandardItem(row));
    }
    if (_model->rowCount() > 0)
        _items->setCurrentIndex(_model->index(std::clamp(row, 0, _model->rowCount() - 1), 0));
    for (QPushButton* button : {_approve, _reject, _duplicate}) button->setEnabled(canDecide);
}

void ZareveSourceReviewPane::decide(ZareveSourceReviewDecision decision) {
    const int row = _items->currentIndex().row();
    if (!_batch || row < 0 || row >= _batch->items.size() || !_callbacks.onDecide) return;
    _callbacks.onDecide(_batch->items.at(row), decision);
}

}  // namespace agent_benches
