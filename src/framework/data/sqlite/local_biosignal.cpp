#include "framework/data/sqlite/local_biosignal.h"

#include <QDateTime>

#include "framework/core/clock.h"
#include "framework/utils/date_utils.h"

namespace framework {

LocalBiosignal LocalBiosignal::fromMap(const SqliteRow& row) {
    LocalBiosignal b;
    b.id = row::optInt(row, QStringLiteral("id"));
    b.uuid = row::optText(row, QStringLiteral("uuid"));
    b.twinId = row::optInt(row, QStringLiteral("twinId"));
    b.dataId = row::optInt(row, QStringLiteral("dataId"));
    b.code = row::optText(row, QStringLiteral("code"));
    b.path = row::optText(row, QStringLiteral("path"));
    b.title = row::optText(row, QStringLiteral("title"));
    b.merchant = row::optText(row, QStringLiteral("merchant"));
    b.date = row::optInt(row, QStringLiteral("date"));
    b.status = row::optInt(row, QStringLiteral("status"));
    return b;
}

QString LocalBiosignal::sessionName() const {
    if (!path || path->isEmpty()) {
        return formatDate(Clock::now().toLocalTime(), QStringLiteral("yyyyMMddHHmmss"));
    }
    const QString last = path->section(QLatin1Char('/'), -1);
    return last.section(QLatin1Char('.'), 0, 0);
}

QString LocalBiosignal::dateStr() const {
    if (!date || *date == 0) return QStringLiteral("/");
    return formatDate(QDateTime::fromMSecsSinceEpoch(*date), QStringLiteral("yyyy/MM/dd HH:mm"));
}

}  // namespace framework
