#pragma once

#include <QByteArray>

class QIODevice;

#include "models/export/wide_tables.h"

namespace client {

// The JSON documents of an export table, indented by two spaces, UTF-8 without a byte-order
// mark, keys in a fixed order; date-times as local ISO-8601 text with milliseconds and no zone.
// Any thread.
class ExportJsonWriter {
public:
    ExportJsonWriter() = delete;

    // "subjectId", "subjectNickname", "generatedAt", "columns", "rows" ("timestamp", "values"),
    // streamed into `device` a chunk at a time; throws framework::IoError when it fails.
    static void write(const models::SubjectTimeSeriesTable& table, QIODevice& device);
    // "subjectIds", "generatedAt", "columns", "rows" ("subjectId", "nickname", "values").
    static void write(const models::CohortWideSnapshotTable& table, QIODevice& device);
    // The same documents whole.
    static QByteArray encode(const models::SubjectTimeSeriesTable& table);
    static QByteArray encode(const models::CohortWideSnapshotTable& table);

private:
    template <class Table>
    static QByteArray encodeWhole(const Table& table);
};

}  // namespace client
