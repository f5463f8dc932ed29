#pragma once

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
}  // namespace row

}  // namespace framework
