#include "framework/data/sqlite/local_biosignal.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>

#include "framework/core/clock.h"
#include "framework/data/sqlite/sqlite_row.h"
#include "framework/data/sqlite/sqlite_statement.h"
#include "framework/utils/date_utils.h"

namespace framework {

namespace {

std::optional<qint64> intAt(const SQLite::Statement& statement, int index) {
    const SQLite::Column column = statement.getColumn(index);
    if (column.isNull()) return std::nullopt;
    if (!column.isInteger()) throw RowTypeError(QString::fromUtf8(column.getName()));
    return column.getInt64();
}

std::optional<QString> textAt(const SQLite::Statement& statement, int index) {
    const SQLite::Column column = statement.getColumn(index);
    if (column.isNull()) return std::nullopt;
    if (!column.isText()) throw RowTypeError(QString::fromUtf8(column.getName()));
    return sqliteText(column);
}

}  // namespace

LocalBiosignal LocalBiosignal::fromStatement(const SQLite::Statement& statement) {
    LocalBiosignal b;
    b.id = intAt(statement, 0);
    b.uuid = textAt(statement, 1);
    b.twinId = intAt(statement, 2);
    b.dataId = intAt(statement, 3);
    b.code = textAt(statement, 4);
    b.path = textAt(statement, 5);
    b.title = textAt(statement, 6);
    b.merchant = textAt(statement, 7);
    b.date = intAt(statement, 8);
    b.status = intAt(statement, 9);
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
