#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>
#include <variant>

namespace framework {

// The most UTF-16 units a spreadsheet cell holds. Every workbook writes a longer text cut at a
// code point to that length, ending in kWorkbookCutMark, rather than failing the file.
constexpr qsizetype kWorkbookCellLimit = 32767;
inline const QString kWorkbookCutMark = QStringLiteral("…（已截断）");

// One cell of a workbook. Empty cells are not written. Texts are always string cells, never
// formulas; bools are written as "是"/"否"; date-times as a serial of their local time with the
// number format "yyyy-mm-dd hh:mm:ss"; non-finite reals as "NaN", "Infinity" or "-Infinity".
struct WorkbookCell {
    using Value = std::variant<std::monostate, QString, qint64, double, bool, QDateTime>;
    Value value;

    WorkbookCell() = default;
    WorkbookCell(QString text) : value(std::move(text)) {}
    WorkbookCell(const char* text) : value(QString::fromUtf8(text)) {}
    WorkbookCell(int number) : value(qint64(number)) {}
    WorkbookCell(qint64 number) : value(number) {}
    WorkbookCell(double number) : value(number) {}
    WorkbookCell(bool flag) : value(flag) {}
    WorkbookCell(QDateTime time) : value(std::move(time)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value); }
    // What a spreadsheet shows for the cell: numbers in the shortest form that reads back the
    // same, bools and non-finite reals as they are written, times as "yyyy-MM-dd HH:mm:ss".
    QString toText() const;

    friend bool operator==(const WorkbookCell&, const WorkbookCell&) = default;
};

using WorkbookRow = QList<WorkbookCell>;

// A workbook that cannot be written: a limit (more than 16,384 columns or 1,048,576 rows, a
// text over 32,767 characters, an invalid or repeated sheet name) or a failure of the library or
// the disk. what() names the cause.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace framework
