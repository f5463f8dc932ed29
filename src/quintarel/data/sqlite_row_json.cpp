#include "quintarel/data/sqlite_row_json.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace quintarel {

using framework::Json;

framework::Json rowToJson(const framework::SqliteRow& row) {
    Json object = Json::object();
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QVariant& value = it.value();
        Json& column = object[it.key().toStdString()];
        if (value.isNull()) {
            column = nullptr;
        } else if (value.typeId() == QMetaType::LongLong) {
            column = value.toLongLong();
        } else if (value.typeId() == QMetaType::Double) {
            column = value.toDouble();
        } else if (value.typeId() == QMetaType::QByteArray) {
            column = QString::fromUtf8(value.toByteArray());
        } else {
            column = value.toString();
        }
    }
    return object;
}

}  // namespace quintarel
