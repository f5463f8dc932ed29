#include "client/features/subject/biosignal_respiration_charts.h"

#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "client/data/bluetooth/biosignal_logging.h"
#include "framework/core/clock.h"
#include "widgets/charts/core/chart_view.h"

namespace client {

using hardware::BiosignalSensorClass;

namespace {

constexpr double kRespiScale = 1e15;
constexpr double kConverterFullScale = 65535.0;

}  // namespace

BiosignalRespirationChart::BiosignalRespirationChart(Variant variant,
                                                     std::shared_ptr<BiosignalDeviceInfo> device,
                                                     BiosignalSensorClass sensorClass,
                                                     QWidget* parent)
    : QWidget(parent), _variant(variant), _device(std::move(device)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (sensorClass != _variant.sensorClass || !_device) {
        setFixedHeight(0);
        return;
    }
    if (_variant.relative) {
        auto* reset = new QPushButton(QStringLiteral("重置基线"), this);
        reset->setFlat(true);
        connect(reset, &QPushButton::clicked, this, &BiosignalRespirationChart::resetBaseline);
        column->addWidget(reset, 0, Qt::AlignRight);
    }
    auto* box = new QWidget(this);
    box->setFixedHeight(200);
    _box = new QStackedLayout(box);
    _box->addWidget(new QWidget(box));
    auto* inset = new QWidget(box);
    auto* insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(10, 10, 10, 10);
    _chart = new widgets::LineChartView({}, inset);
    insetLayout->addWidget(_chart);
    _box->addWidget(inset);
    column->addWidget(box);
    qCDebug(lcBiosignal) << "监听数据变化";
    connect(&_device->rawData, &BiosignalSensorsRawData::changed, this,
            &BiosignalRespirationChart::onDataChanged);
    _listening = true;
}

BiosignalRespirationChart::~BiosignalRespirationChart() = default;

const QList<QPointF>& BiosignalRespirationChart::shownPoints() const {
    return _variant.publishes ? _published : _points;
}

void BiosignalRespirationChart::resetBaseline() {
    _baseline = 0.0;
    redraw();
}

void BiosignalRespirationChart::onDataChanged() {
    const int millisecond = framework::Clock::now().time().msec();
    if (millisecond % _variant.throttleModulo != 0) return;
    const auto& rows = _device->rawData.chartData();
    if (rows.empty()) {
        // Shown at the next redraw; the consumer keeps its published copy.
        if (_variant.relative) _baseline = 0.0;
        _points.clear();
        return;
    }
    if (rows.size() < size_t(_variant.window)) return;
    const qint64 firstKey = _device->rawData.rowDataCount() - qint64(rows.size());
    // A row's key counts samples; x is its time in microseconds, the unit of the room the chart
    // keeps after the newest sample.
    const double microsPerSample = 1e6 / std::max(1, _device->samplingRate);
    const size_t take = std::min(rows.size(), size_t(_variant.window + 1));
    for (size_t i = rows.size() - take; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.isEmpty()) continue;
        const double x = double(firstKey + qint64(i)) * microsPerSample;
        double y = 0;
        if (_variant.relative) {
            const double g = double(row[0]) / kRespiScale;
            if (_baseline == 0.0) _baseline = g;
            // A zero baseline gives no defined value: a gap in the line.
            y = _baseline == 0.0 ? std::numeric_limits<double>::quiet_NaN()
                                 : (g - _baseline) / _baseline * 100;
        } else {
            y = (double(row[0]) / kConverterFullScale - 0.5) * 100;
        }
        _points.append({x, y});
    }
    while (_points.size() > _variant.window) _points.removeFirst();
    if (_variant.publishes) _published = _points;
    redraw();
}

void BiosignalRespirationChart::redraw() {
    if (!_chart) return;
    const QList<QPointF>& shown = shownPoints();
    _box->setCurrentIndex(shown.isEmpty() ? 0 : 1);
    if (shown.isEmpty()) return;
    widgets::LineChartData data;
    data.minX = shown.first().x();
    data.maxX = shown.last().x() + _variant.extraX;
    data.minY = _variant.minY;
    data.maxY = _variant.maxY;
    data.grid.vertical = false;
    data.left.reservedSize = 44;
    data.left.interval = 0;
    data.left.label = [](double v) { return QString::number(v); };
    data.right = data.left;
    data.topInset = 0;
    widgets::LineChartBarData line;
    line.color = QColor(0x21, 0x96, 0xF3);
    line.width = 1.0;
    line.showDots = false;
    for (const QPointF& p : shown) {
        if (std::isfinite(p.y())) line.spots.append(p);
    }
    widgets::LineChartBarData last;
    last.color = line.color;
    last.spots = {line.spots.isEmpty() ? shown.last() : line.spots.last()};
    last.dotRadius = 2;
    data.lines = {line, last};
    _chart->setData(std::move(data));
}

BiosignalRespiDataChartWidget::BiosignalRespiDataChartWidget(
    std::shared_ptr<BiosignalDeviceInfo> device, BiosignalSensorClass sensorClass, QWidget* parent)
    : BiosignalRespirationChart(
          {BiosignalSensorClass::RESPI, 2, 200, -1.5, 1.5, 400000, true, false}, std::move(device),
          sensorClass, parent) {}

BiosignalRespiDataChartConsumerWidget::BiosignalRespiDataChartConsumerWidget(
    std::shared_ptr<BiosignalDeviceInfo> device, BiosignalSensorClass sensorClass, QWidget* parent)
    : BiosignalRespirationChart(
          {BiosignalSensorClass::RESPI, 5, 200, -1.5, 1.5, 400000, true, true}, std::move(device),
          sensorClass, parent) {}

BiosignalRespDataChartWidget::BiosignalRespDataChartWidget(
    std::shared_ptr<BiosignalDeviceInfo> device, BiosignalSensorClass sensorClass, QWidget* parent)
    : BiosignalRespirationChart({BiosignalSensorClass::RESP, 5, 500, -50, 50, 500000, false, false},
                                std::move(device), sensorClass, parent) {}

}  // namespace client
