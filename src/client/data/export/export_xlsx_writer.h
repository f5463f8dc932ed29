#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <memory>

#include "framework/platform/workbook/workbook_cell.h"
#include "models/export/wide_tables.h"

namespace framework {
class WorkbookStreamWriter;
}

namespace client {

// The Excel workbooks of an export table, streamed row by row into a temporary xlsx file
// (nothing of the rows is kept or copied): the time series as "个人时序数据", the snapshot as
// "小组快照" and "元数据", the multi-sheet table as one sheet per subject and "汇总". Column widths
// follow the columns' categories. Subject sheet names go through the sheet-name rule; a name that
// clashes (case-insensitively) with an earlier one is cut to 28 and gets "~2", "~3", …. The file
// lives as long as the writer: copy it away before the writer goes. Every text cell, labels and
// the summary's subject list included, longer than a spreadsheet cell holds
// (framework::kWorkbookCellLimit) is cut, ending in framework::kWorkbookCutMark, and counted in
// cutCells(), rather than failing the workbook. Every failure throws framework::WorkbookError.
// Any thread, one at a time.
class ExportXlsxWriter {
public:
    using Progress = std::function<void(double)>;

    ExportXlsxWriter();
    ~ExportXlsxWriter();

    static framework::WorkbookCell cellOf(const QVariant& value);
    // The same cell straight from a table's value, without the spreadsheet-row copy.
    static framework::WorkbookCell cellOf(const framework::Json& value);
    static double columnWidth(const QString& category);

    // Each returns the finished file's path.
    QString writeTimeSeries(const models::SubjectTimeSeriesTable& table);
    QString writeSnapshot(const models::CohortWideSnapshotTable& table);
    // Reports i / n × 0.9 after the i-th of n subject sheets.
    QString writeMultiSheet(const models::CohortMultiSheetData& data, const Progress& progress);

    // The sheet name for `name`, unique among the sheets this writer named so far.
    QString uniqueSheetName(const QString& name);
    // The text cells cut at the limit so far.
    qint64 cutCells() const;

private:
    // The header of display names, then each row's cells, built one row at a time.
    template <class Row>
    void writeSheet(const QString& name, const QList<models::ExportColumn>& columns,
                    const QList<Row>& rows);

    // One table cell into the current row.
    void writeCell(int column, const framework::Json& value);

    std::unique_ptr<framework::WorkbookStreamWriter> _writer;
    QSet<QString> _names;
};

}  // namespace client
