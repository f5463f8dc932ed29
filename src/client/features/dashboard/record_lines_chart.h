#pragma once

#include <QList>
#include <QString>

#include "models/charts/count_line_item.h"
#include "widgets/charts/core/chart_view.h"

namespace client {

// The dashboard's line chart of daily record counts: two curved series over the x positions
// 0 to 6, the first series' dates under the x axis, y from 0 to the largest count + 5 labelled
// at every multiple of 5, and a tooltip naming the series of each touched point. Changes of the
// data move linearly over 250 ms. UI thread.
class RecordLinesChart : public widgets::LineChartView {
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
    // The tooltip line of a point of line 0 (first) or 1 (second) at height y: "<name>: <y>",
    // y truncated.
    QString tooltipLine(int line, double y) const;

    double yMax() const { return data().maxY; }
    // The labels the axes show, bottom to top and left to right.
    QStringList leftLabels() const;
    QStringList bottomLabels() const;

private:
    widgets::LineChartData chartData(const QList<models::CountLineItem>& second) const;

    QList<models::CountLineItem> _firstItems;
    QString _firstName;
    QString _secondName;
};

}  // namespace client
