#pragma once

#include <QList>
#include <optional>

#include "models/export/export_column.h"
#include "models/export/export_config.h"
#include "models/export/wide_tables.h"

namespace client {

// The first rows of a personal time series.
struct PreviewTimeSeriesData {
    models::SubjectTimeSeriesTable table;
};

// The first sheets of a multi-sheet workbook, each cut to its first rows.
struct PreviewMultiSheetData {
    QList<models::SubjectTimeSeriesTable> tables;
};

// Every column of a snapshot and its first rows.
struct PreviewSnapshotData {
    QList<models::ExportColumn> columns;
    QList<models::CohortSnapshotRow> rows;
};

// What the preview dialog shows: exactly one of the three parts, matching `scheme`.
struct PreviewData {
    static constexpr int kRows = 10;   // rows shown per table
    static constexpr int kSheets = 3;  // sheets shown of a multi-sheet workbook

    models::ExportScheme scheme = models::ExportScheme::wideSnapshot;
    int totalSubjects = 0;  // subjects whose data the preview fetched
    int previewCount = 0;   // 1, the sheets taken, or the rows taken
    std::optional<PreviewTimeSeriesData> timeSeriesPreview;
    std::optional<PreviewMultiSheetData> multiSheetPreview;
    std::optional<PreviewSnapshotData> snapshotPreview;
};

}  // namespace client
