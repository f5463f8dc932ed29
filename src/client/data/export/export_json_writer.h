#pragma once

#include <QByteArray>

#include "models/export/wide_tables.h"

namespace client {

// The JSON documents of an export table, indented by two spaces, UTF-8 without a byte-order
// mark, keys in a fixed order; date-times as local ISO-8601 text with milliseconds and no zone.
// Pure; any thread.
class ExportJsonWriter {
public:
    ExportJsonWriter() = delete;

    // "subjectId", "subjectNickname", "generatedAt", "columns", "rows" ("timestamp", "values").
    static QByteArray encode(const models::SubjectTimeSeriesTable& table);
    // "subjectIds", "generatedAt", "columns", "rows" ("subjectId", "nickname", "values").
    static QByteArray encode(const models::CohortWideSnapshotTable& table);
};

}  // namespace client
