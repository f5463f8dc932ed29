#include "framework/data/sqlite/local_biosignal_provider.h"

#include <SQLiteCpp/Transaction.h>

#include <QByteArray>

#include "framework/data/sqlite/sqlite_statement.h"

namespace framework {

namespace {

constexpr auto kCreateBiosignal =
    "CREATE TABLE IF NOT EXISTS biosignal_v2 ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL, twinId INTEGER NOT NULL, "
    "dataId INTEGER NOT NULL, code TEXT NOT NULL, path TEXT NOT NULL, title TEXT NOT NULL, "
    "merchant TEXT NOT NULL, date INTEGER NOT NULL, status INTEGER NOT NULL);"
    // The recordings scan and the session service look rows up by their folder.
    "CREATE INDEX IF NOT EXISTS biosignal_v2_path ON biosignal_v2(path)";

// The rows of `where`, its one parameter bound to `value` when given, in order.
QList<LocalBiosignal> selectBiosignals(SQLite::Database& db, const char* where,
                                       const std::optional<QString>& value = std::nullopt) {
    const QByteArray sql =
        QByteArray("SELECT ") + LocalBiosignal::kColumns + " FROM biosignal_v2 " + where;
    SQLite::Statement statement(db, sql.constData());
    if (value) sqlite_bind::bindAll(statement, *value);
    QList<LocalBiosignal> out;
    while (statement.executeStep()) out.append(LocalBiosignal::fromStatement(statement));
    return out;
}

std::optional<LocalBiosignal> firstBiosignal(const QList<LocalBiosignal>& rows) {
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

}  // namespace

LocalBiosignalProvider::LocalBiosignalProvider(QString directory)
    : _db(QString::fromLatin1(kFileName), kCreateBiosignal, std::move(directory)) {}

QCoro::Task<> LocalBiosignalProvider::open() {
    _db.open();
    co_return;
}

void LocalBiosignalProvider::insert(const QString& uuid, qint64 twinId, qint64 dataId,
                                    const QString& code, const QString& path, const QString& title,
                                    const QString& merchant, qint64 date) {
    insertRow(uuid, twinId, dataId, code, path, title, merchant, date);
}

void LocalBiosignalProvider::insertAll(const QList<LocalBiosignal>& rows) {
    SQLite::Transaction transaction(_db.db());
    for (const LocalBiosignal& row : rows) {
        insertRow(row.uuid.value_or(QString()), row.twinId.value_or(0), row.dataId.value_or(0),
                  row.code.value_or(QString()), row.path.value_or(QString()),
                  row.title.value_or(QString()), row.merchant.value_or(QString()),
                  row.date.value_or(0));
    }
    transaction.commit();
}

void LocalBiosignalProvider::insertRow(const QString& uuid, qint64 twinId, qint64 dataId,
                                       const QString& code, const QString& path,
                                       const QString& title, const QString& merchant, qint64 date) {
    execSql(_db.db(),
            "INSERT INTO biosignal_v2 (uuid, twinId, dataId, code, path, title, merchant, date, "
            "status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)",
            uuid, twinId, dataId, code, path,
            title.isEmpty() ? QStringLiteral("本地监测数据") : title, merchant, date);
}

std::optional<LocalBiosignal> LocalBiosignalProvider::queryByPath(const QString& path) {
    return firstBiosignal(selectBiosignals(_db.db(), "WHERE path = ? LIMIT 1", path));
}

std::optional<LocalBiosignal> LocalBiosignalProvider::queryByUuid(const QString& uuid) {
    return firstBiosignal(selectBiosignals(_db.db(), "WHERE uuid = ? LIMIT 1", uuid));
}

QList<LocalBiosignal> LocalBiosignalProvider::listAll() {
    return selectBiosignals(_db.db(), "ORDER BY date DESC");
}

void LocalBiosignalProvider::updateStatusByUuid(const QString& uuid, int status) {
    if (uuid.isEmpty()) return;
    execSql(_db.db(), "UPDATE biosignal_v2 SET status = ? WHERE uuid = ?", status, uuid);
}

void LocalBiosignalProvider::deleteById(qint64 id) {
    execSql(_db.db(), "DELETE FROM biosignal_v2 WHERE id = ?", id);
}

}  // namespace framework
