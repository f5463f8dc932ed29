#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

namespace framework {

// One selected row: column name -> value (qint64, double, QString, QByteArray, or a null
// QVariant for SQL NULL).
using SqliteRow = QVariantMap;

// A column held a value of another type than its record expects; names the column.
class RowTypeError : public std::runtime_error {
public:
    explicit RowTypeError(const QString& column);
};

// Nullable readers for row records: an absent or NULL column gives nullopt; a value of another
// storage class throws RowTypeError.
namespace row {
std::optional<qint64> optInt(const SqliteRow& row, const QString& column);
std::optional<QString> optText(const SqliteRow& row, const QString& column);
std::optional<QByteArray> optBlob(const SqliteRow& row, const QString& column);
// Integer or real storage, read as a double.
std::optional<double> optReal(const SqliteRow& row, const QString& column);
// The same for a column that must hold a value: NULL or absent throws RowTypeError.
qint64 reqInt(const SqliteRow& row, const QString& column);
double reqReal(const SqliteRow& row, const QString& column);
QString reqText(const SqliteRow& row, const QString& column);
}  // namespace row

}  // namespace framework
