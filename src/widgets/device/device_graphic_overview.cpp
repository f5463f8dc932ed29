#include "widgets/device/device_graphic_overview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/widgets/screen_furniture.h"
#include "widgets/charts/core/health_chart_card.h"
#include "widgets/device/device_overview_chart.h"

namespace widgets {

namespace {

QWidget* statItemBox(const models::UserMergeStatItem& item) {
    if (item.isHeader) {
        auto* divider = new QFrame;
        divider->setFixedSize(1, 30);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, QColor(0xF4, 0x43, 0x36));
        divider->setPalette(palette);
        return divider;
    }
    auto* box = new QWidget;
    box->setFixedSize(110, 60);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* value = chartText(item.value, 20, QColor(0, 0, 0, 222));
    QLabel* label = chartText(item.label, 16, QColor(0, 0, 0, 138));
    value->setAlignment(Qt::AlignCenter);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    column->addWidget(label);
    return box;
}

}  // namespace

DeviceGraphicOverview::DeviceGraphicOverview(Inputs inputs, QWidget* parent)
    : QWidget(parent), _pending(std::move(inputs)), _hub(new ChartSelectionHub(this)) {
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    const int generation = _generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == _generation) takeOver(true);
    });
}

void DeviceGraphicOverview::setInputs(Inputs inputs) {
    if (inputs.deviceHistory == _pending.deviceHistory && inputs.statItems == _pending.statItems &&
        inputs.detailData == _pending.detailData && inputs.tableRows == _pending.tableRows &&
        inputs.startTime == _pending.startTime && inputs.endTime == _pending.endTime) {
        return;
    }
    _pending = std::move(inputs);
    // Clear first, so the charts are made anew for the new data.
    _loading = true;
    _detail.reset();
    _rows.reset();
    _statItems.clear();
    rebuild();
    const int generation = ++_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == _generation) takeOver(false);
    });
}

void DeviceGraphicOverview::takeOver(bool updateDevice) {
    if (updateDevice || !_device) _device = _pending.deviceHistory;
    _detail = _pending.detailData;
    _rows = _pending.tableRows;
    _statItems = _pending.statItems;
    _loading = false;
    rebuild();
}

QString DeviceGraphicOverview::tipText() const { return _tip; }

void DeviceGraphicOverview::rebuild() {
    delete _body;
    _charts.clear();
    _summary = nullptr;
    _hub->select(-1);
    _body = new QWidget;
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (!_statItems.isEmpty()) {
        column->addSpacing(10);
        auto* row = new QWidget;
        auto* items = new QHBoxLayout(row);
        items->setContentsMargins(0, 0, 0, 0);
        items->setSpacing(0);
        for (const auto& item : std::as_const(_statItems)) items->addWidget(statItemBox(item));
        items->addStretch(1);
        auto* scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroller->setWidget(row);
        scroller->setFixedHeight(row->sizeHint().height() + 12);
        _summary = scroller;
        column->addWidget(scroller);
    }

    _tip.clear();
    if (!_detail || _detail->isEmpty()) {
        _tip = _loading ? QStringLiteral("加载中") : QStringLiteral("暂无智能监测数据");
        framework::EmptyOptions options;
        if (!_loading) options.paddingTop = 60;
        column->addWidget(new framework::Empty(_tip, options));
    } else if (!_device) {
        _tip = QStringLiteral("尚未绑定智能设备");
        column->addWidget(new framework::Empty(_tip));
    }

    if (_rows && !_rows->isEmpty() && _detail) {
        auto data =
            std::make_shared<const DeviceOverviewData>(DeviceOverviewData::build(*_rows, *_detail));
        for (int i = 0; i < data->charts.size(); ++i) {
            auto* line = new QWidget;
            auto* layout = new QHBoxLayout(line);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            QLabel* title = chartText(data->charts[i].title, 12);
            title->setFixedWidth(40);
            layout->addWidget(title);
            auto* chart = new DeviceOverviewChart(data, i, _hub);
            chart->setTooltipLimit(width() - 40);
            layout->addWidget(chart, 1);
            _charts.append(chart);
            column->addWidget(line);
        }
    }
    column->addStretch(1);
    _column->addWidget(_body);
}

void DeviceGraphicOverview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (DeviceOverviewChart* chart : std::as_const(_charts)) chart->setTooltipLimit(width() - 40);
}

}  // namespace widgets
