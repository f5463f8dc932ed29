#pragma once

#include <QWidget>

namespace widgets {

// The legend of the four task states under the task calendars, centred, entries 10 apart:
// "已完成", "逾期完成", "待完成" and "未完成", each its name (size 12), a gap of 8 and a 10 × 10
// swatch of its colour.
class TaskStateLegend : public QWidget {
    Q_OBJECT
public:
    explicit TaskStateLegend(QWidget* parent = nullptr);
};

}  // namespace widgets
