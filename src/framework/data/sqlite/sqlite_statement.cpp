#include "framework/data/sqlite/sqlite_statement.h"

#include <QByteArray>

namespace framework {

SqliteRow readSqliteRow(const SQLite::Statement& statement) {
    SqliteRow row;
    for (int i = 0; i < statement.getColumnCount(); ++i) {
        const SQLite::Column column = statement.getColumn(i);
        QVariant value;
        const int type = column.getType();
        if (type == SQLite::INTEGER) {
            value = QVariant::fromValue<qint64>(column.getInt64());
        } else if (type == SQLite::FLOAT) {
            value = column.getDouble();
        } else if (type == SQLite::TEXT) {
            value = QString::fromUtf8(column.getText(), column.getBytes());
        } else if (type == SQLite::BLOB) {
            value = QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
        }
        row.insert(QString::fromUtf8(statement.getColumnName(i)), value);
    }
    return row;
}

}  // namespace framework
