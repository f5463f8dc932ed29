#include "velmora/widgets/resource/csv_preview_data.h"

#include <algorithm>

#include "framework/core/utils/csv_reader.h"

namespace velmora {

CsvPreviewData CsvPreviewData::parse(const QString& content, int maxRows) {
    const QString lineEnd = framework::CsvReader::lineEndOf(content);
    framework::CsvReader reader(content, lineEnd);
    CsvPreviewData data;
    if (reader.atEnd()) return data;
    data.headers = reader.readRow();
    while (!reader.atEnd()) {
        if (data.rows.size() < maxRows) {
            data.rows.append(reader.readRow());
        } else {
            reader.skipRow();
        }
        ++data.totalRows;
    }
    return data;
}

int CsvPreviewData::columnCount() const {
    qsizetype count = headers.size();
    for (const QStringList& row : rows) count = std::max(count, row.size());
    return int(count);
}

}  // namespace velmora
