#include "client/data/export/export_logging.h"

#include <QStringList>

Q_LOGGING_CATEGORY(lcExport, "client.export")

namespace client {

QString exportIdList(const QList<qint64>& ids) {
    QStringList parts;
    for (qint64 id : ids) parts.append(QString::number(id));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace client
