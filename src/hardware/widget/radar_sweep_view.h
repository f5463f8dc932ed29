#pragma once

#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

namespace hardware {

// The scanning picture of the device bind list: a 240 × 240 disc in the main colour with four
// rings and a quarter-π sector that turns clockwise once every 4 s, and one marker (a Bluetooth
// glyph over the label) per found device, device i of n at 2π·i/n on a circle of radius 80,
// the first right of the centre. The sweep runs only while the view is visible. UI thread.
class RadarSweepView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 240;
    static constexpr int kSweepMs = 4000;

    explicit RadarSweepView(QWidget* parent = nullptr);

    // One marker per label, in order.
    void setMarkers(const QStringList& labels);
    QList<QWidget*> markers() const { return _markers; }
    bool isSweeping() const { return _sweep.state() == QAbstractAnimation::Running; }
    // The sweep's value, 0 to 1.
    double value() const { return _sweep.currentValue().toDouble(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation _sweep;
    QList<QWidget*> _markers;
};

}  // namespace hardware
