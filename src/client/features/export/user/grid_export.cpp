#include "client/features/export/user/grid_export.h"

#include <QDateTime>

#include "client/data/bluetooth/safe_path_component.h"
#include "framework/platform/workbook/workbook.h"

namespace client {

bool isMissingCell(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == QLatin1String("null") || trimmed == QLatin1String("-");
}

QByteArray buildGridWorkbook(const GridSnapshot& grid, int threshold) {
    framework::Workbook workbook;
    framework::WorkbookSheet& sheet = workbook.addSheet(QStringLiteral("问卷"));
    const int columns = int(grid.titles.size());
    if (columns > 0) {
        framework::WorkbookRow head;
        head.reserve(columns);
        for (const QString& title : grid.titles) head.append(title);
        sheet.appendRow(head);
    }
    // The five fixed columns leave columns − 4 as the divisor (the data columns plus one).
    const int divisor = columns - 4;
    framework::WorkbookRow cells;
    for (const QStringList& row : grid.rows) {
        cells.clear();
        cells.reserve(row.size());
        int missing = 0;
        for (const QString& text : row) {
            if (isMissingCell(text)) ++missing;
            cells.append(text);
        }
        if (threshold > 0 && divisor > 0) {
            const double completeness = 100.0 - double(missing) / divisor * 100.0;
            if (completeness <= threshold) continue;
        }
        sheet.appendRow(cells);
    }
    return workbook.encode();
}

QString gridExportFileName(const std::optional<QString>& configName, qint64 startMs, qint64 endMs,
                           qint64 nowMs) {
    const auto day = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyyMMdd"));
    };
    QString name =
        day(startMs) + u'-' + day(endMs) + u'_' + QString::number(nowMs) + QStringLiteral(".xlsx");
    if (configName) {
        if (const auto safe = safePathComponent(*configName)) name = *safe + u'_' + name;
    }
    return name;
}

}  // namespace client
