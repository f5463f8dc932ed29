#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "framework/platform/workbook/workbook_cell.h"

namespace framework {

// One sheet of an in-memory workbook: rows of cells, written anywhere, read back, merged.
struct WorkbookMerge {
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;
    friend bool operator==(const WorkbookMerge&, const WorkbookMerge&) = default;
};

class WorkbookSheet {
public:
    explicit WorkbookSheet(QString name) : _name(std::move(name)) {}

    const QString& name() const { return _name; }
    void rename(const QString& name) { _name = name; }

    // The highest row written, plus one.
    int rowCount() const { return int(_rows.size()); }
    // Writes `cells` into a new row at rowCount(), from column 0.
    void appendRow(const WorkbookRow& cells);
    // Writes `cells` into `row`, from `column` on; other cells of the row stay.
    void writeRow(int row, int column, const WorkbookRow& cells);
    void setCell(int row, int column, const WorkbookCell& cell);
    // Empty when never written (or outside what was written).
    WorkbookCell cell(int row, int column) const;
    // Merges the range and puts `value` into its top-left cell.
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn,
                    const WorkbookCell& value);
    // Width in characters, as spreadsheets count it.
    void setColumnWidth(int column, double width) { _widths.insert(column, width); }

    const QList<WorkbookRow>& rows() const { return _rows; }
    const QList<WorkbookMerge>& merges() const { return _merges; }
    const QMap<int, double>& columnWidths() const { return _widths; }

private:
    QString _name;
    QList<WorkbookRow> _rows;
    QList<WorkbookMerge> _merges;
    QMap<int, double> _widths;
};

// An in-memory workbook, encoded into xlsx bytes at once. Names and limits are checked when the
// workbook is encoded. Any thread; one thread at a time.
class Workbook {
public:
    WorkbookSheet& addSheet(const QString& name);
    int sheetCount() const { return int(_sheets.size()); }
    WorkbookSheet& sheet(int index) { return _sheets[index]; }
    const WorkbookSheet& sheet(int index) const { return _sheets[index]; }

    // The xlsx file's bytes, written by libxlsxwriter into a private temporary folder and read
    // back. A workbook without merges is written in constant-memory mode. Throws WorkbookError
    // (a limit, a bad or repeated sheet name, a library or disk failure).
    QByteArray encode() const;

private:
    QList<WorkbookSheet> _sheets;
};

}  // namespace framework
