#include "framework/platform/workbook/xlsx_file.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QLoggingCategory>
#include <QTime>
#include <cmath>

Q_LOGGING_CATEGORY(lcWorkbook, "framework.workbook")

namespace framework {

namespace {

constexpr int kMaxColumns = LXW_COL_MAX;
constexpr int kMaxRows = LXW_ROW_MAX;

void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR) {
        throw WorkbookError(QStringLiteral("%1: %2")
                                .arg(QLatin1String(what), QString::fromUtf8(lxw_strerror(error)))
                                .toStdString());
    }
}

void checkPlace(int row, int column) {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        throw WorkbookError(QStringLiteral("cell (%1, %2) lies outside a worksheet's %3 rows and "
                                           "%4 columns")
                                .arg(row)
                                .arg(column)
                                .arg(kMaxRows)
                                .arg(kMaxColumns)
                                .toStdString());
    }
}

// Spreadsheets count days from 1899-12-30, the fraction being the time of day.
double dateSerial(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    return double(QDate(1899, 12, 30).daysTo(local.date())) +
           double(local.time().msecsSinceStartOfDay()) / 86400000.0;
}

void writeXlsxString(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const char* utf8,
                     lxw_format* format) {
    check(worksheet_write_string(sheet, row, column, utf8, format), "text cell");
}

}  // namespace

XlsxFile::XlsxFile(bool constantMemory) : _constantMemory(constantMemory) {
    if (!_folder.isValid()) {
        throw WorkbookError("no temporary folder for the workbook: " +
                            _folder.errorString().toStdString());
    }
    _tmpdir = QFile::encodeName(_folder.path());
    _path = _folder.filePath(QStringLiteral("workbook.xlsx"));
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = _tmpdir.data();
    options.use_zip64 = LXW_TRUE;
    _workbook = workbook_new_opt(QFile::encodeName(_path).constData(), &options);
    if (_workbook == nullptr) {
        throw WorkbookError("the workbook could not be created");
    }
}

XlsxFile::~XlsxFile() {
    // The library frees a workbook only by closing it; the file goes with the folder.
    if (_workbook != nullptr) {
        workbook_close(_workbook);
    }
}

void XlsxFile::addSheet(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    check(workbook_validate_sheet_name(_workbook, utf8.constData()), "sheet name");
    _sheet = workbook_add_worksheet(_workbook, utf8.constData());
    if (_sheet == nullptr) {
        throw WorkbookError("the sheet could not be added");
    }
}

lxw_worksheet* XlsxFile::currentSheet(const char* what) const {
    if (_workbook == nullptr) {
        throw WorkbookError(std::string(what) + " after the workbook was closed");
    }
    if (_sheet == nullptr) {
        throw WorkbookError(std::string(what) + " before any sheet was added");
    }
    return _sheet;
}

lxw_format* XlsxFile::formatFor(const WorkbookStyle& style, bool date) {
    if (style.isDefault() && !date) return nullptr;
    const std::pair key{style, date};
    for (const auto& [known, format] : _formats) {
        if (known == key) return format;
    }
    lxw_format* format = workbook_add_format(_workbook);
    if (format == nullptr) {
        throw WorkbookError("a cell format could not be added");
    }
    if (date) format_set_num_format(format, "yyyy-mm-dd hh:mm:ss");
    if (style.bold) format_set_bold(format);
    if (style.fontSize > 0) format_set_font_size(format, style.fontSize);
    if (style.centred) format_set_align(format, LXW_ALIGN_CENTER);
    _formats.append({key, format});
    return format;
}

void XlsxFile::setColumnWidth(int column, double width) {
    lxw_worksheet* sheet = currentSheet("column width");
    checkPlace(0, column);
    check(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr),
          "column width");
}

void XlsxFile::writeCell(int row, int column, const WorkbookCell& cell,
                         const WorkbookStyle& style) {
    lxw_worksheet* sheet = currentSheet("cell");
    checkPlace(row, column);
    if (cell.isEmpty()) {
        return;
    }
    const auto r = lxw_row_t(row);
    const auto c = lxw_col_t(column);
    const auto writeText = [&](const QString& text) {
        writeXlsxString(sheet, r, c, fitted(text).toUtf8().constData(), formatFor(style, false));
    };
    if (const auto* text = std::get_if<QString>(&cell.value)) {
        writeText(*text);
    } else if (const auto* integer = std::get_if<qint64>(&cell.value)) {
        check(worksheet_write_number(sheet, r, c, double(*integer), formatFor(style, false)),
              "number cell");
    } else if (const auto* real = std::get_if<double>(&cell.value)) {
        if (std::isfinite(*real)) {
            check(worksheet_write_number(sheet, r, c, *real, formatFor(style, false)),
                  "number cell");
        } else {
            writeText(cell.toText());
        }
    } else if (std::holds_alternative<bool>(cell.value)) {
        writeText(cell.toText());
    } else if (const auto* time = std::get_if<QDateTime>(&cell.value)) {
        if (time->isValid()) {
            check(worksheet_write_number(sheet, r, c, dateSerial(*time), formatFor(style, true)),
                  "date cell");
        }
    }
}

void XlsxFile::writeUtf8(int row, int column, const char* utf8, const WorkbookStyle& style) {
    // QString drops a leading byte-order mark and replaces invalid sequences: such texts go
    // through it, so every text is written as its QString would be. A text of more bytes than
    // a cell holds units may need the cut, which counts units.
    const QByteArrayView bytes(utf8);
    if (bytes.size() > kWorkbookCellLimit || bytes.startsWith("\xEF\xBB\xBF") ||
        !bytes.isValidUtf8()) {
        writeCell(row, column, WorkbookCell(QString::fromUtf8(utf8)), style);
        return;
    }
    lxw_worksheet* sheet = currentSheet("cell");
    checkPlace(row, column);
    writeXlsxString(sheet, lxw_row_t(row), lxw_col_t(column), utf8, formatFor(style, false));
}

void XlsxFile::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    lxw_worksheet* sheet = currentSheet("merge");
    if (_constantMemory) {
        throw WorkbookError("merges cannot be written in constant-memory mode");
    }
    checkPlace(firstRow, firstColumn);
    checkPlace(lastRow, lastColumn);
    check(worksheet_merge_range(sheet, lxw_row_t(firstRow), lxw_col_t(firstColumn),
                                lxw_row_t(lastRow), lxw_col_t(lastColumn), "", nullptr),
          "merge");
}

QString XlsxFile::fitted(const QString& text) {
    if (text.size() <= kWorkbookCellLimit) return text;
    ++_cutCells;
    qsizetype end = kWorkbookCellLimit - kWorkbookCutMark.size();
    if (text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end) + kWorkbookCutMark;
}

QString XlsxFile::close() {
    if (_workbook == nullptr) {
        throw WorkbookError("the workbook was closed already");
    }
    if (_cutCells > 0) {
        qCWarning(lcWorkbook).noquote()
            << QStringLiteral("%1 个单元格超过 %2 个字符，已截断并以“%3”结尾")
                   .arg(_cutCells)
                   .arg(kWorkbookCellLimit)
                   .arg(kWorkbookCutMark);
    }
    lxw_workbook* workbook = std::exchange(_workbook, nullptr);
    _sheet = nullptr;
    check(workbook_close(workbook), "writing the workbook");
    return _path;
}

}  // namespace framework
