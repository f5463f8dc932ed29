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

std::optional<QByteArray> optBlob(const SqliteRow& row, const QString& column) {
    const QVariant value = row.value(column);
    if (value.isNull()) return std::nullopt;
    if (value.typeId() != QMetaType::QByteArray) throw RowTypeError(column);
    return value.toByteArray();
}

std::optional<double> optReal(const SqliteRow& row, const QString& column) {
    const QVariant value = row.value(column);
    if (value.isNull()) return std::nullopt;
    if (value.typeId() == QMetaType::LongLong) return static_cast<double>(value.toLongLong());
    if (value.typeId() != QMetaType::Double) throw RowTypeError(column);
    return value.toDouble();
}

namespace {
template <class T>
T present(const std::optional<T>& value, const QString& column) {
    if (!value) throw RowTypeError(column);
    return *value;
}
}  // namespace

qint64 reqInt(const SqliteRow& row, const QString& column) {
    return present(optInt(row, column), column);
}

double reqReal(const SqliteRow& row, const QString& column) {
    return present(optReal(row, column), column);
}

QString reqText(const SqliteRow& row, const QString& column) {
    return present(optText(row, column), column);
}

}  // namespace row
}  // namespace framework
