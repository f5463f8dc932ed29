#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "client/features/subject/psy_report/psy_report_results.h"
#include "models/nodes/mark_item_node_data.h"

namespace client::psy_report {

// One column of the parameter grid.
struct PsyReportColumn {
    QString field;  // "Name", "Unit", "Normal_Range", "Value0", "Value1", …
    QString title;
    int width = 80;
    int minWidth = 0;  // 0: the grid's default
    bool frozen = false;
};

// The parameter grid: its columns and its 36 fixed rows (maps from field to cell text).
struct PsyReportTable {
    QList<PsyReportColumn> columns;
    QList<QMap<QString, QString>> rows;
};

// Builds the grid from the results: one value column per result of the first list ("整体",
// then one per segment, titled by the mark stamped in the segment's first second, "开始"
// dropped, or by its local start time), the rows filled from the respiration (RESPI, RESP),
// ECG, EDA and TEMP lists, the first list reaching a cell winning; "-" where nothing does.
// No results: no columns and no rows.
PsyReportTable buildReportTable(const PsyReportResults& results,
                                const QList<models::MarkItemNodeData>& marks);

// A number with exactly `decimals` decimals; "NaN", "Infinity", "-Infinity" otherwise.
QString fixedText(double value, int decimals);

}  // namespace client::psy_report
