#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace client {

// What the data screen's grid shows when it is exported: the column titles in the grid's
// current order and each row's cells in that same order.
struct GridSnapshot {
    QStringList titles;
    QList<QStringList> rows;
};

// A cell that counts as missing: empty, or "null" or "-" once trimmed.
bool isMissingCell(const QString& text);

// The workbook of the grid: one sheet "问卷", the titles as the first row (when there are
// columns), then every row as text cells, dropping, while `threshold` is above 0, each row whose
// completeness 100 − missing ÷ (columns − 4) × 100 is at most the threshold. Throws
// framework::WorkbookError when the workbook cannot be encoded. Any thread.
QByteArray buildGridWorkbook(const GridSnapshot& grid, int threshold);

// "<yyyyMMdd of start>-<yyyyMMdd of end>_<nowMs>.xlsx", local days, after "<name>_" of the
// chosen configuration when there is one; the name passes through safePathComponent and is left
// out when nothing of it is left.
QString gridExportFileName(const std::optional<QString>& configName, qint64 startMs, qint64 endMs,
                           qint64 nowMs);

}  // namespace client
