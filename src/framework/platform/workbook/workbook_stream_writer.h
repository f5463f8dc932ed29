#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "framework/platform/workbook/workbook_cell.h"
#include "framework/platform/workbook/workbook_style.h"

namespace framework {

class XlsxFile;

// Writes a big workbook row by row straight into an xlsx file in constant-memory mode: nothing
// of the rows is kept. Sheets come in order, a sheet's column widths before its first row. The
// file lies in a private temporary folder that goes with the writer, so callers copy it away
// (copyFileAtomically) before they let the writer go. Every failure throws WorkbookError.
// Any thread; one thread at a time.
class WorkbookStreamWriter {
public:
    WorkbookStreamWriter();
    ~WorkbookStreamWriter();
    WorkbookStreamWriter(const WorkbookStreamWriter&) = delete;
    WorkbookStreamWriter& operator=(const WorkbookStreamWriter&) = delete;

    void addSheet(const QString& name);
    void setColumnWidth(int column, double width);
    // Every cell of the row in `style`.
    void appendRow(const WorkbookRow& cells, const WorkbookStyle& style = {});
    // Cell i in styles[i] (the default past the list's end).
    void appendRow(const WorkbookRow& cells, const QList<WorkbookStyle>& styles);
    // The next row a cell at a time, then endRow(): for rows too wide to gather first.
    void writeCell(int column, const WorkbookCell& cell);
    // A text cell straight from UTF-8, as XlsxFile::writeUtf8 writes it.
    void writeUtf8(int column, const char* utf8);
    void endRow() { ++_rowCount; }
    // Rows written to the current sheet.
    int rowCount() const { return _rowCount; }
    // The text cells cut at kWorkbookCellLimit so far.
    qint64 cutCells() const;
    // Closes the workbook and returns the file's path; nothing may be written after.
    QString finish();

private:
    std::unique_ptr<XlsxFile> _file;
    int _rowCount = 0;
};

}  // namespace framework
