#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>
#include <memory>

#include "client/data/models/biosignal_device_info.h"
#include "hardware/bluetooth/biosignal_types.h"

class QPushButton;
class QStackedLayout;

namespace widgets {
class LineChartView;
}

namespace client {

// The live respiration charts of one sensor of a device, fed only by the change notifications
// of the device's sample store. A chart of another sensor class is an empty box and listens to
// nothing. Each processed notification converts the newest window of the store's chart rows
// (x: the row's key, the raw value: its first channel) into the chart's points; the throttle
// lets through only notifications in matching milliseconds of framework::Clock. The points are
// kept by the chart, so a repaint never reads the store; Qt folds repaints into one a frame.
// UI thread.
class BiosignalRespirationChart : public QWidget {
    Q_OBJECT

public:
    struct Variant {
        hardware::BiosignalSensorClass sensorClass;
        int throttleModulo;  // processed when the millisecond is a multiple of it
        int window;          // rows needed before drawing, and the points kept
        double minY;
        double maxY;
        double extraX;   // the x span after the last point
        bool relative;   // to a baseline (RESPI) or to mid-scale of a 16-bit reading (RESP)
        bool publishes;  // the consumer variant: the chart redraws from its published copy
    };

    BiosignalRespirationChart(Variant variant, std::shared_ptr<BiosignalDeviceInfo> device,
                              hardware::BiosignalSensorClass sensorClass,
                              QWidget* parent = nullptr);
    ~BiosignalRespirationChart() override;

    bool isListening() const { return _listening; }
    const QList<QPointF>& points() const { return _points; }
    // What the chart shows (the published copy for the consumer variant).
    const QList<QPointF>& shownPoints() const;
    double baseline() const { return _baseline; }
    // "重置基线".
    void resetBaseline();
    widgets::LineChartView* chart() const { return _chart; }

private:
    void onDataChanged();
    void redraw();

    Variant _variant;
    std::shared_ptr<BiosignalDeviceInfo> _device;
    bool _listening = false;
    QList<QPointF> _points;
    QList<QPointF> _published;
    double _baseline = 0.0;
    QStackedLayout* _box = nullptr;
    widgets::LineChartView* _chart = nullptr;
};

// RESPI: the relative change from a baseline, with "重置基线"; redraws the chart view.
class BiosignalRespiDataChartWidget : public BiosignalRespirationChart {
    Q_OBJECT
public:
    BiosignalRespiDataChartWidget(std::shared_ptr<BiosignalDeviceInfo> device,
                                  hardware::BiosignalSensorClass sensorClass,
                                  QWidget* parent = nullptr);
};

// RESPI as above, drawn from its own published copy of the points (the live view's panels).
class BiosignalRespiDataChartConsumerWidget : public BiosignalRespirationChart {
    Q_OBJECT
public:
    BiosignalRespiDataChartConsumerWidget(std::shared_ptr<BiosignalDeviceInfo> device,
                                          hardware::BiosignalSensorClass sensorClass,
                                          QWidget* parent = nullptr);
};

// RESP: a percentage of the converter's full scale around mid-scale, -50 to 50.
class BiosignalRespDataChartWidget : public BiosignalRespirationChart {
    Q_OBJECT
public:
    BiosignalRespDataChartWidget(std::shared_ptr<BiosignalDeviceInfo> device,
                                 hardware::BiosignalSensorClass sensorClass,
                                 QWidget* parent = nullptr);
};

}  // namespace client
