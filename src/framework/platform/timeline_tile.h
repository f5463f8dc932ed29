#pragma once

#include <QColor>
#include <QWidget>

namespace framework {

struct TimelineTileOptions {
    Qt::Orientation axis = Qt::Vertical;  // vertical: the axis at the start, content beside it
    double indicatorSize = 20;
    QColor indicatorColor = QColor(0x43, 0x8A, 0xFF);
    bool indicatorFilled = false;    // false: an outlined circle
    double indicatorPosition = 0.5;  // 0..1 along the tile
    QColor lineColor = QColor(0x9E, 0x9E, 0x9E);
    double lineThickness = 4;
    bool isFirst = false;    // no line before the indicator
    bool isLast = false;     // no line after it
    double axisExtent = 40;  // room across the axis
};

// One tile of a timeline: an axis with an indicator and lines before and after it, and the
// content beside the axis (below it when horizontal). Consecutive tiles form one line.
class TimelineTile : public QWidget {
    Q_OBJECT
public:
    TimelineTile(QWidget* content, TimelineTileOptions options = {}, QWidget* parent = nullptr);
    QWidget* content() const { return _content; }
    const TimelineTileOptions& options() const { return _options; }
    // The indicator's centre in the tile's coordinates.
    QPointF indicatorCentre() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* _content;
    TimelineTileOptions _options;
};

}  // namespace framework
