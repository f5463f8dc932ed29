#include "framework/platform/workbook/workbook.h"

#include <QFile>
#include <algorithm>

#include "framework/platform/workbook/xlsx_file.h"

namespace framework {

namespace {

void checkIndex(int row, int column) {
    if (row < 0 || column < 0) {
        throw WorkbookError(
            QStringLiteral("negative cell place (%1, %2)").arg(row).arg(column).toStdString());
    }
}

}  // namespace

void WorkbookSheet::appendRow(const WorkbookRow& cells) { _rows.append(cells); }

void WorkbookSheet::writeRow(int row, int column, const WorkbookRow& cells) {
    checkIndex(row, column);
    if (row >= _rows.size()) {
        _rows.resize(row + 1);
    }
    WorkbookRow& target = _rows[row];
    if (target.size() < column + cells.size()) {
        target.resize(column + cells.size());
    }
    std::copy(cells.begin(), cells.end(), target.begin() + column);
}

void WorkbookSheet::setCell(int row, int column, const WorkbookCell& cell) {
    writeRow(row, column, WorkbookRow{cell});
}

WorkbookCell WorkbookSheet::cell(int row, int column) const {
    if (row < 0 || row >= _rows.size() || column < 0 || column >= _rows[row].size()) {
        return {};
    }
    return _rows[row][column];
}

void WorkbookSheet::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn,
                               const WorkbookCell& value) {
    checkIndex(firstRow, firstColumn);
    if (lastRow < firstRow || lastColumn < firstColumn) {
        throw WorkbookError("a merge range ends before it starts");
    }
    _merges.append({firstRow, firstColumn, lastRow, lastColumn});
    setCell(firstRow, firstColumn, value);
}

WorkbookSheet& Workbook::addSheet(const QString& name) {
    _sheets.append(WorkbookSheet(name));
    return _sheets.last();
}

QByteArray Workbook::encode() const {
    const bool anyMerge = std::any_of(_sheets.begin(), _sheets.end(),
                                      [](const WorkbookSheet& s) { return !s.merges().isEmpty(); });
    XlsxFile file(!anyMerge);
    for (const WorkbookSheet& sheet : _sheets) {
        file.addSheet(sheet.name());
        for (auto it = sheet.columnWidths().begin(); it != sheet.columnWidths().end(); ++it) {
            file.setColumnWidth(it.key(), it.value());
        }
        // Merges first: the library blanks a merged range's top-left cell, which the cells then
        // fill.
        for (const WorkbookMerge& m : sheet.merges()) {
            file.mergeRange(m.firstRow, m.firstColumn, m.lastRow, m.lastColumn);
        }
        const QList<WorkbookRow>& rows = sheet.rows();
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                file.writeCell(r, c, rows[r][c]);
            }
        }
    }
    QFile out(file.close());
    if (!out.open(QIODevice::ReadOnly)) {
        throw WorkbookError("the written workbook could not be read back: " +
                            out.errorString().toStdString());
    }
    return out.readAll();
}

}  // namespace framework
