#include "framework/data/sqlite/sqlite_statement.h"

#include <QByteArray>
#include <algorithm>
#include <string_view>

#include "framework/core/json/json.h"

namespace framework {

SqliteRow readSqliteRow(const SQLite::Statement& statement) {
    return SqliteRowReader(statement).read();
}

QString sqliteText(const SQLite::Column& column) {
    return json::utf8Text(std::string_view(column.getText(), size_t(column.getBytes())));
}

SqliteRowReader::SqliteRowReader(const SQLite::Statement& statement) : _statement(statement) {
    for (int i = 0; i < statement.getColumnCount(); ++i) {
        _columns.append({QString::fromUtf8(statement.getColumnName(i)), i});
    }
    std::stable_sort(_columns.begin(), _columns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

SqliteRow SqliteRowReader::read() const {
    SqliteRow row;
    for (const auto& [name, index] : _columns) {
        const SQLite::Column column = _statement.getColumn(index);
        QVariant value;
        const int type = column.getType();
        if (type == SQLite::INTEGER) {
            value = QVariant::fromValue<qint64>(column.getInt64());
        } else if (type == SQLite::FLOAT) {
            value = column.getDouble();
        } else if (type == SQLite::TEXT) {
            value = sqliteText(column);
        } else if (type == SQLite::BLOB) {
            value = QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
        }
        // Names come in order, so each lands at the end; a repeated name keeps its last value.
        row.insert(row.cend(), name, value);
    }
    return row;
}

}  // namespace framework
