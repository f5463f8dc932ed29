#pragma once

#include <SQLiteCpp/Database.h>

#include <QList>
#include <QString>
#include <memory>

#include "framework/data/sqlite/sqlite_statement.h"

namespace velmora {

// The open account database as its holders share it. DatabaseHelper releases it when the
// account switches or is reset; from then on every use throws framework::StateError instead
// of reaching a closed connection, and the holder asks DatabaseHelper for the current handle.
// UI thread only.
class AccountDatabase {
public:
    AccountDatabase(std::unique_ptr<SQLite::Database> db, QString path);

    const QString& path() const { return _path; }
    bool isReleased() const { return !_db; }

    // The connection, for statements of the holder's own; throws StateError once released.
    SQLite::Database& db();

    // A statement with bound positional parameters; the number of rows it changed.
    template <class... Args>
    int execute(const char* sql, const Args&... args) {
        return framework::execSql(db(), sql, args...);
    }
    // A query with bound positional parameters; rows as maps from column name to value.
    template <class... Args>
    QList<framework::SqliteRow> query(const char* sql, const Args&... args) {
        return framework::selectRows(db(), sql, args...);
    }

private:
    friend class DatabaseHelper;
    // Closes the connection (SQLite's close cannot fail once no statement is open).
    void release();

    std::unique_ptr<SQLite::Database> _db;
    QString _path;
};

}  // namespace velmora
