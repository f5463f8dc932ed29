#include "framework/data/sqlite/sqlite_row.h"

namespace framework {

RowTypeError::RowTypeError(const QString& column)
    : std::runtime_error(
          QStringLiteral("column %1 holds a value of another type").arg(column).toStdString()) {}

namespace row {

std::optional<qint64> optInt(const SqliteRow& row, const QString& column) {
    const QVariant value = row.value(column);
    if (value.isNull()) return std::nullopt;
    if (value.typeId() != QMetaType::LongLong) throw RowTypeError(column);
    return value.toLongLong();
}

std::optional<QString> optText(const SqliteRow& row, const QString& column) {
    const QVariant value = row.value(column);
    if (value.isNull()) return std::nullopt;
    if (value.typeId() != QMetaType::QString) throw RowTypeError(column);
    return value.toString();
}

}  // namespace row
}  // namespace framework
