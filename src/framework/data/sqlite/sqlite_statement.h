#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"

namespace framework {

// Statements with fixed SQL text; every value travels as a bound "?" parameter, in order.
namespace sqlite_bind {
inline void bindValue(SQLite::Statement& s, int index, int value) { s.bind(index, value); }
inline void bindValue(SQLite::Statement& s, int index, qint64 value) {
    s.bind(index, static_cast<int64_t>(value));
}
inline void bindValue(SQLite::Statement& s, int index, const QString& value) {
    s.bind(index, value.toStdString());
}
// A blob.
inline void bindValue(SQLite::Statement& s, int index, const QByteArray& value) {
    s.bind(index, value.constData(), int(value.size()));
}
template <class T>
void bindValue(SQLite::Statement& s, int index, const std::optional<T>& value) {
    if (value) {
        bindValue(s, index, *value);
    } else {
        s.bind(index);
    }
}
template <class... Args>
void bindAll(SQLite::Statement& s, const Args&... args) {
    [[maybe_unused]] int index = 1;
    (bindValue(s, index++, args), ...);
}
}  // namespace sqlite_bind

SqliteRow readSqliteRow(const SQLite::Statement& statement);

// A text column's value with every character kept: Qt's UTF-8 conversion would drop a leading
// U+FEFF, so a stored text would not read back as it was written. A null column reads as empty.
QString sqliteText(const SQLite::Column& column);

// Reads the current row of a statement many times over: the column names are decoded and
// ordered once, so a row costs its values and the map's nodes alone. The statement must
// outlive the reader.
class SqliteRowReader {
public:
    explicit SqliteRowReader(const SQLite::Statement& statement);
    SqliteRow read() const;

private:
    const SQLite::Statement& _statement;
    QList<QPair<QString, int>> _columns;  // name, index; by name
};

// Runs a statement that answers no rows; returns the number of rows it changed.
template <class... Args>
int execSql(SQLite::Database& db, const char* sql, const Args&... args) {
    SQLite::Statement statement(db, sql);
    sqlite_bind::bindAll(statement, args...);
    return statement.exec();
}

template <class... Args>
QList<SqliteRow> selectRows(SQLite::Database& db, const char* sql, const Args&... args) {
    SQLite::Statement statement(db, sql);
    sqlite_bind::bindAll(statement, args...);
    QList<SqliteRow> rows;
    const SqliteRowReader reader(statement);
    while (statement.executeStep()) rows.append(reader.read());
    return rows;
}

}  // namespace framework
