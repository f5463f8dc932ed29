#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "models/charts/count_line_item.h"

class QLabel;
class QSplineSeries;

namespace client {

// The dashboard's line chart of daily record counts: two curved series over the x positions
// 0 to 6, the first series' dates under the x axis, y from 0 to the largest count + 5 labelled
// at every multiple of 5, and a tooltip naming the series of a hovered point.
class RecordLinesChart : public QChartView {
    Q_OBJECT
public:
    RecordLinesChart(QList<models::CountLineItem> first, QList<models::CountLineItem> second,
                     QString firstName, QString secondName, QWidget* parent = nullptr);

    // The largest count over both series; 0 when both are empty.
    static int maxY(const QList<models::CountLineItem>& first,
                    const QList<models::CountLineItem>& second);
    // The label under x position n: the date of the first series' n-th item, empty where the
    // first series has none.
    QString bottomTitle(int n) const;
    // The label at height y (truncated): its number at multiples of 5, else empty.
    static QString leftTitle(double y);
    // The tooltip line of a point of series 0 (first) or 1 (second): "<name>: <count>".
    QString tooltipLine(int series, const QPointF& point) const;

    double yMax() const { return _yMax; }
    QStringList leftLabels() const;
    QStringList bottomLabels() const;
    QList<QSplineSeries*> series() const { return {_first, _second}; }
    // The tooltip shown for the hovered point; hidden while none is.
    QLabel* tooltip() const { return _tooltip; }

private:
    QSplineSeries* lineSeries(const QList<models::CountLineItem>& items, const QColor& color,
                              Qt::PenCapStyle cap, bool dots);
    void showTooltip(int series, const QPointF& point, bool hovered);

    QList<models::CountLineItem> _firstItems;
    QString _firstName;
    QString _secondName;
    double _yMax = 5;
    QSplineSeries* _first;
    QSplineSeries* _second;
    QLabel* _tooltip;
};

}  // namespace client
