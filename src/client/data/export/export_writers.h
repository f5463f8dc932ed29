#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "client/stores/export_store_tables.h"

namespace client {

// Called with the fraction written (0 to 1) every 1,000 rows and at the end; on the encoding
// thread.
using ExportWriteProgress = std::function<void(double)>;

// A wide table encoded as one file.
struct EncodedExport {
    QByteArray bytes;
    qint64 recordCount = 0;  // data rows, over every sheet
};

// The file encoders of the export. Each writes, per table, a header of the columns' display
// names, then per row the cell under each column key (an empty cell where the row has none).
// Pure; any thread.
//
// CSV: RFC 4180, UTF-8 with a byte-order mark, CRLF line ends; a multi-sheet table writes its
// sheets one after another, an empty line between them. A text cell starting with "=", "+",
// "-", "@", a tab or a CR gets a leading "'", so no spreadsheet reads it as a formula.
EncodedExport encodeExportCsv(const WideTable& table, const ExportWriteProgress& progress = {});
// Excel: one sheet per table (named after the subject, or "小组快照"), texts as string cells and
// numbers as numbers, widths by column category, at most 16,384 columns (the rest are left out,
// with a warning in the log). Throws WorkbookError for what a workbook cannot hold.
EncodedExport encodeExportXlsx(const WideTable& table, const ExportWriteProgress& progress = {});
// JSON: the table's own JSON with its columns as {"key", "displayName", "category"}; rows keep
// every key they carry.
EncodedExport encodeExportJson(const WideTable& table, const ExportWriteProgress& progress = {});

// One CSV field: quoted when it holds a comma, quote, CR or LF; formula-guarded as above.
QString csvField(const QString& text, bool isText);
// The spreadsheet width of a column of this category, in characters.
double exportColumnWidth(const QString& category);

}  // namespace client
