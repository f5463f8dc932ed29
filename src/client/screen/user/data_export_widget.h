#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

namespace client {

// The completion filter of the grid export: "去掉完成度不足", the threshold with "%", "的数据"
// above a slider from 5 to 99 starting at 50. Each slider change shows the value and hands it to
// `onThresholdChanged`. UI thread.
class DataExportWidget : public QWidget {
    Q_OBJECT
public:
    explicit DataExportWidget(std::function<void(int)> onThresholdChanged,
                              QWidget* parent = nullptr);

    QSlider* slider() const { return _slider; }
    QLabel* valueLabel() const { return _value; }

private:
    QSlider* _slider;
    QLabel* _value;
};

}  // namespace client
