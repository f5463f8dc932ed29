#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "models/devices/dwd_device_records.h"

namespace models {
struct UserMergeTableRow;
}

namespace widgets {

// The overview's table as columns: one double per row and variable (NaN where the row lacks
// the record), built once, so a chart reads 45k rows in one pass per paint.
struct OverviewVariable {
    QString name;
    QVector<double> values;
    bool integral = true;  // written without decimals; others keep at least one
};

struct OverviewSeries {
    QString title;
    int height = 120;
    double barWidth = 1;
    bool sleep = false;  // spans min to max, coloured by stage, 0–3
    QString timeName = QStringLiteral("时间");
    QList<OverviewVariable> variables;  // the first is drawn, the others only in the tooltip
};

struct DeviceOverviewData {
    QStringList times;  // the rows' minute keys
    QList<OverviewSeries> charts;

    // One chart per metric whose list in `detail` is not empty, in the order SpO2, HRV, heart
    // rate, exercise, sleep; none without rows.
    static DeviceOverviewData build(const QList<models::UserMergeTableRow>& rows,
                                    const models::DeviceMergeDetailData& detail);
};

// The tooltip text of one row of a bar chart: "时间: <key>" and "\n<name>: <value>" per
// variable; none when a value is NaN.
std::optional<QString> simpleTooltipText(const OverviewSeries& series, const QStringList& times,
                                         int row);
// "时间: <key>" and the stage " 深睡", " 浅睡" or " 快速眼动" of the row; none for an anchor
// that is not a number.
std::optional<QString> sleepTooltipText(const OverviewSeries& series, const QStringList& times,
                                        int row, QPointF anchor);
// The tooltip box for a text of `text` size at `anchor`: 5 around the text, above and to the
// right of the anchor moved by (5, −5), or to its left when anchor.x + 5 + 1.5 × the text width
// passes `width`.
QRectF overviewTooltipBox(QPointF anchor, QSizeF text, double width);
// The colour of a sleep row by its stage.
QColor sleepStageColor(double stage);

}  // namespace widgets
