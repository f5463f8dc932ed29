#include "framework/data/sqlite/local_res_provider.h"

#include "framework/data/sqlite/sqlite_statement.h"

namespace framework {

namespace {

constexpr auto kCreateRes =
    "CREATE TABLE IF NOT EXISTS res_v1 ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, objectId INTEGER NOT NULL, dataId INTEGER NOT NULL, "
    "path TEXT NOT NULL, title TEXT NOT NULL, content TEXT NOT NULL, type INTEGER NOT NULL, "
    "stat INTEGER NOT NULL, size INTEGER NOT NULL, date INTEGER NOT NULL, "
    "status INTEGER NOT NULL)";

}  // namespace

LocalResProvider::LocalResProvider(QString directory)
    : _db(QString::fromLatin1(kFileName), kCreateRes, std::move(directory)) {}

QCoro::Task<> LocalResProvider::open() {
    _db.open();
    co_return;
}

void LocalResProvider::insertItem(LocalRes& item) {
    if (item.title && item.title->isEmpty()) item.title = QStringLiteral("本地资源");
    execSql(_db.db(),
            "INSERT INTO res_v1 (objectId, dataId, path, title, content, type, stat, size, date, "
            "status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            item.objectId, item.dataId, item.path, item.title, item.content, item.type, item.stat,
            item.size, item.date, item.status);
}

QList<LocalRes> LocalResProvider::listAll() {
    QList<LocalRes> out;
    for (const SqliteRow& row : selectRows(_db.db(), "SELECT * FROM res_v1 ORDER BY date DESC")) {
        out.append(LocalRes::fromMap(row));
    }
    return out;
}

void LocalResProvider::updateStatusByDate(qint64 date, qint64 objectId, int status) {
    execSql(_db.db(), "UPDATE res_v1 SET status = ? WHERE objectId = ? AND date = ?", status,
            objectId, date);
}

void LocalResProvider::updateStatusByDataId(qint64 dataId, qint64 objectId, int status) {
    execSql(_db.db(), "UPDATE res_v1 SET status = ? WHERE objectId = ? AND dataId = ?", status,
            objectId, dataId);
}

}  // namespace framework
