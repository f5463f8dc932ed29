#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace client {

// The completeness threshold of the user data export: "去掉完成度不足", the threshold as a whole
// percentage in red, "的数据", over a slider from 5 to 99 in 100 steps. Starts at 50; every move
// reports the new threshold truncated to a whole number. UI thread.
class DataExportWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinimum = 5;
    static constexpr double kMaximum = 99;
    static constexpr int kDivisions = 100;

    explicit DataExportWidget(QWidget* parent = nullptr);

    double threshold() const { return _threshold; }
    QSlider* slider() const { return _slider; }
    QLabel* percent() const { return _percent; }

Q_SIGNALS:
    void thresholdChanged(int percent);

private:
    void showThreshold(double threshold);

    double _threshold = 50;
    QLabel* _percent;
    QSlider* _slider;
};

}  // namespace client
