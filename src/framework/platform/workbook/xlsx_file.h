#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>

#include "framework/platform/workbook/workbook_cell.h"
#include "framework/platform/workbook/workbook_style.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace framework {

// One xlsx file being written by libxlsxwriter into a private temporary folder; the shared
// writing step of `Workbook` and `WorkbookStreamWriter`. In constant-memory mode rows must come
// in order and merges are refused (the library cannot merge there). Every library failure
// throws WorkbookError. A text over kWorkbookCellLimit is cut (workbook_cell.h) and counted in
// cutCells(); closing a file with cut cells logs one warning. The folder and the file go with
// the object. One thread at a time.
class XlsxFile {
public:
    explicit XlsxFile(bool constantMemory);
    ~XlsxFile();
    XlsxFile(const XlsxFile&) = delete;
    XlsxFile& operator=(const XlsxFile&) = delete;

    void addSheet(const QString& name);
    void setColumnWidth(int column, double width);
    void writeCell(int row, int column, const WorkbookCell& cell, const WorkbookStyle& style = {});
    // A text cell straight from UTF-8 bytes, written as the same text held in a WorkbookCell
    // would be (invalid sequences become U+FFFD, a leading byte-order mark goes), without
    // decoding the usual text first.
    void writeUtf8(int row, int column, const char* utf8, const WorkbookStyle& style = {});
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Writes the file out; returns its path. Nothing may be written after.
    QString close();
    // The text cells cut at the limit so far.
    qint64 cutCells() const { return _cutCells; }

private:
    lxw_worksheet* currentSheet(const char* what) const;
    // The format of a cell in `style`, a date cell or not; none for a plain non-date cell.
    lxw_format* formatFor(const WorkbookStyle& style, bool date);
    // `text`, cut to the cell limit when it is longer.
    QString fitted(const QString& text);

    QTemporaryDir _folder;
    QByteArray _tmpdir;
    QString _path;
    bool _constantMemory;
    lxw_workbook* _workbook = nullptr;
    lxw_worksheet* _sheet = nullptr;
    qint64 _cutCells = 0;
    // The library owns the formats; one per style and kind, made on first use.
    QList<std::pair<std::pair<WorkbookStyle, bool>, lxw_format*>> _formats;
};

}  // namespace framework
