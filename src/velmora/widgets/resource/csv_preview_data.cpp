#include "velmora/widgets/resource/csv_preview_data.h"

#include <QDateTime>
#include <algorithm>

#include "framework/core/utils/csv_reader.h"

namespace velmora {

QString CsvPreviewData::shownCell(const QString& header, const QString& cell) {
    // 2000-01-01 and 2100-01-01, UTC.
    constexpr qint64 kEarliest = 946'684'800'000;
    constexpr qint64 kLatest = 4'102'444'800'000;
    if (!header.trimmed().endsWith(QStringLiteral("time"), Qt::CaseInsensitive)) return cell;
    const QString digits = cell.trimmed();
    if (digits.isEmpty() || digits.size() > 13 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return cell;
    const qint64 ms = digits.toLongLong();
    if (ms < kEarliest || ms >= kLatest) return cell;
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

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
