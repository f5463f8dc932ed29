#include "framework/platform/workbook/workbook_stream_writer.h"

#include "framework/platform/workbook/xlsx_file.h"

namespace framework {

WorkbookStreamWriter::WorkbookStreamWriter() : _file(std::make_unique<XlsxFile>(true)) {}

WorkbookStreamWriter::~WorkbookStreamWriter() = default;

void WorkbookStreamWriter::addSheet(const QString& name) {
    _file->addSheet(name);
    _rowCount = 0;
}

void WorkbookStreamWriter::setColumnWidth(int column, double width) {
    _file->setColumnWidth(column, width);
}

void WorkbookStreamWriter::appendRow(const WorkbookRow& cells, const WorkbookStyle& style) {
    for (int c = 0; c < cells.size(); ++c) _file->writeCell(_rowCount, c, cells[c], style);
    ++_rowCount;
}

void WorkbookStreamWriter::appendRow(const WorkbookRow& cells, const QList<WorkbookStyle>& styles) {
    for (int c = 0; c < cells.size(); ++c) {
        _file->writeCell(_rowCount, c, cells[c], styles.value(c));
    }
    ++_rowCount;
}

void WorkbookStreamWriter::writeCell(int column, const WorkbookCell& cell) {
    _file->writeCell(_rowCount, column, cell);
}

void WorkbookStreamWriter::writeUtf8(int column, const char* utf8) {
    _file->writeUtf8(_rowCount, column, utf8);
}

qint64 WorkbookStreamWriter::cutCells() const { return _file->cutCells(); }

QString WorkbookStreamWriter::finish() { return _file->close(); }

}  // namespace framework
