#include "agent/dataset/dataset_edit_widget.h"

#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/platform/flow_layout.h"
#include "framework/platform/owner_bound.h"
#include "models/api/dataset_api.h"
#include "widgets/studio/dataset_card.h"

namespace agent {

DatasetEditWidget::DatasetEditWidget(std::shared_ptr<models::DatasetApi> api,
                                     const QString& initialCodes,
                                     std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), _api(std::move(api)), _onChanged(std::move(onChanged)) {
    if (!initialCodes.isEmpty()) _selected = initialCodes.split(QLatin1Char(','));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _flowBox = new QWidget;
    new framework::FlowLayout(10, 10, _flowBox);
    scroll->setWidget(_flowBox);
    column->addWidget(scroll);
}

void DatasetEditWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_loaded || !_api) return;
    _loaded = true;
    QTimer::singleShot(0, this, [this] {
        framework::bindTo(
            this, _api->queryStudioDatasets(),
            [this](QList<models::StudioDataset> datasets) {
                _datasets = std::move(datasets);
                rebuild();
            },
            QStringLiteral("dataset picker"));
    });
}

void DatasetEditWidget::toggle(const QString& code) {
    const qsizetype at = _selected.indexOf(code);
    if (at >= 0) {
        _selected.removeAt(at);
    } else {
        _selected.append(code);
    }
    rebuild();
    if (_onChanged) _onChanged(_selected.join(QLatin1Char(',')));
}

void DatasetEditWidget::rebuild() {
    QLayout* flow = _flowBox->layout();
    while (QLayoutItem* item = flow->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (const models::StudioDataset& dataset : std::as_const(_datasets)) {
        const QString code = dataset.code;
        auto* card = new widgets::DatasetCard(
            dataset, [this, code] { toggle(code); },
            _selected.contains(code) ? QStringLiteral("移除") : QStringLiteral("添加"), _flowBox);
        card->setFixedWidth(300);
        flow->addWidget(card);
    }
}

}  // namespace agent
