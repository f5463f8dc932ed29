#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>

// The research-data export: fetching, table building and file writing. Console only.
Q_DECLARE_LOGGING_CATEGORY(lcExport)

namespace client {

// An id list as the export's debug lines write it: "[1, 2, 3]".
QString exportIdList(const QList<qint64>& ids);

}  // namespace client
