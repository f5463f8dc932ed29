#pragma once

#include <QLabel>
#include <QList>
#include <QPen>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace widgets {

class ChartView;

// The card of one health chart: a faint rounded frame (black at 5 %, radius 10, 5 above and
// below) around a column of an optional key, the header "时间:" with the touched time, the chart
// and an optional legend. A new time text repaints the header label alone. UI thread.
class HealthChartCard : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QMargins insets{25, 10, 0, 0};
        double titleSize = 14;
        double timeSize = 12;
        int afterHeader = 5;
    };

    QString timeText() const { return _time->text(); }
    QLabel* timeLabel() const { return _time; }
    ChartView* chartView() const { return _chart; }

protected:
    HealthChartCard(Style style, QWidget* parent);
    // Puts the chart under the header and an optional key above it and legend below it.
    void setParts(ChartView* chart, QWidget* above = nullptr, QWidget* below = nullptr);
    // Replaces the time text; an equal text changes nothing.
    void setTimeText(const QString& text);
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* _column;
    QLabel* _time;
    ChartView* _chart = nullptr;
    Style _style;
};

// The dashed blue-grey grid and guide line of the health charts (0.4 wide, dashes of `dash`).
QPen healthGridPen(double dash = 8, double gap = 8);
// A legend of two rows of two items "label ● range" (black 12, dots 10 across), 5 between rows.
QWidget* bandLegend(const QList<QColor>& colors, const QStringList& labels,
                    const QStringList& ranges);
// A text label of `size` pixels in `color`, optionally bold.
QLabel* chartText(const QString& text, double size, QColor color = Qt::black, bool bold = false);
// A square swatch `w` × `h` with corner radius 2.
QWidget* chartSwatch(QColor color, int w, int h, double radius = 2);

}  // namespace widgets
