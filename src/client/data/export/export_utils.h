#pragma once

#include <QString>

#include "models/export/export_config.h"

namespace client {

// The export's names and display texts.
class ExportUtils {
public:
    ExportUtils() = delete;

    // prefix, "_", start date, "-", end date (local yyyyMMdd), "_", the current epoch
    // milliseconds and the format's extension (".xlsx", ".csv", ".json").
    static QString generateFileName(const QString& prefix, models::ExportFormat format,
                                    qint64 startTime, qint64 endTime);
    // "xlsx", "csv" or "json".
    static QString extension(models::ExportFormat format);
    // A name every spreadsheet accepts: \ / * ? : [ ], spaces and control characters become "_",
    // line feeds and carriage returns go, a leading or trailing apostrophe becomes "_", and the
    // name is cut to 31 UTF-16 units without splitting a surrogate pair. An empty result reads
    // "_".
    static QString sanitizeSheetName(const QString& name);
    // Cuts to at most `units` UTF-16 units, never inside a surrogate pair.
    static QString cutAtCodePoint(const QString& text, int units);
    // "1023 B", "1.0 KB", "1.5 MB", "2.0 GB".
    static QString formatFileSize(qint64 bytes);
    // "999 ms", "1.5 s", "1m 1s".
    static QString formatDuration(qint64 ms);
};

}  // namespace client
