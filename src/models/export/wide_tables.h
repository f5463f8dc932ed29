#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include "framework/core/json/json.h"
#include "models/export/export_column.h"
#include "models/export/export_values.h"

namespace models {

// Spreadsheet rows: the header first, then one row per data row.
using ExcelRows = QList<QList<QVariant>>;

// One data row of the spreadsheet rows: the value under each column's key as toExcelRows gives
// it, so a writer can stream a table row by row without the whole copy.
QList<QVariant> excelRowOf(const QList<ExportColumn>& columns, const ExportValues& values);

// One time point of a personal table.
struct TimeSeriesRow {
    QDateTime timestamp;  // local time
    ExportValues values;

    framework::Json toJson() const;
};

// The personal wide table of one subject over time. `columns` is set by the builder.
struct SubjectTimeSeriesTable {
    qint64 subjectId = -1;
    QString subjectNickname;
    QList<TimeSeriesRow> rows;
    QDateTime generatedAt;
    QList<ExportColumn> columns;

    // The header of display names, then per row the cell of each column: the value unchanged
    // (numbers as numbers, texts as texts; an object or list as its compact JSON text), "" for an
    // absent or null one.
    ExcelRows toExcelRows() const;
    framework::Json toJson() const;
};

// One subject's row of a cohort snapshot.
struct CohortSnapshotRow {
    qint64 subjectId = -1;
    QString nickname;
    ExportValues values;

    framework::Json toJson() const;
};

// A cohort with one row per subject. `columns` is set by the builder.
struct CohortWideSnapshotTable {
    QList<qint64> subjectIds;
    QList<qint64> dataTypes;
    QList<CohortSnapshotRow> rows;
    QDateTime generatedAt;
    QList<ExportColumn> columns;

    // As SubjectTimeSeriesTable::toExcelRows, one data row per subject.
    ExcelRows toExcelRows() const;
    framework::Json toJson() const;
};

// A cohort with one sheet per subject.
struct CohortMultiSheetData {
    QList<qint64> subjectIds;
    QList<qint64> dataTypes;
    QList<SubjectTimeSeriesTable> subjectTables;
    QDateTime generatedAt;

    // The rows of every subject table together.
    qint64 totalRecords() const;
    framework::Json toJson() const;
};

}  // namespace models
