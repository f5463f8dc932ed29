#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "models/export/wide_tables.h"

namespace client {

// The CSV form of an export table's spreadsheet rows: UTF-8 with a byte-order mark, cells joined
// by ",", every row ended by "\n", each cell quoted by framework::csvQuoted. A text that a
// spreadsheet program would run as a formula (starting with "=", "+", "-", "@", a tab or a carriage
// return) gets a leading "'", except a lone "-" and a text that reads as a number. Pure; any
// thread.
class ExportCsvWriter {
public:
    ExportCsvWriter() = delete;

    static QByteArray encode(const models::ExcelRows& rows);
    // The table's spreadsheet rows, built and encoded one row at a time.
    static QByteArray encode(const models::SubjectTimeSeriesTable& table);
    static QByteArray encode(const models::CohortWideSnapshotTable& table);
    // A cell's text before quoting: "" for an absent value, whole numbers as digits, other
    // numbers in their shortest form, "NaN", "Infinity" and "-Infinity", true and false as
    // words, a date-time as "yyyy-MM-dd HH:mm:ss.zzz", a text guarded as above.
    static QString cellToText(const QVariant& value);
    static QString guardFormula(const QString& text);
};

}  // namespace client
