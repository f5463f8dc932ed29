#include "models/harness/harness_values.h"

#include <limits>

#include "framework/core/json/value_text.h"

namespace models::harness_read {

std::optional<QString> textOrNone(const Json& value) {
    if (value.is_null()) return std::nullopt;
    QString t = framework::json::valueText(value);
    if (t.isEmpty()) return std::nullopt;
    return t;
}

QString text(const Json& value) {
    return value.is_null() ? QString() : framework::json::valueText(value);
}

std::optional<qint64> intOrNone(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer() &&
        (!value.is_number_unsigned() ||
         value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))) {
        return value.get<qint64>();
    }
    bool ok = false;
    const qint64 n = framework::json::valueText(value).trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

bool boolOr(const Json& value, bool fallback) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_null()) return fallback;
    const QString t = framework::json::valueText(value).toLower();
    if (t == u"true" || t == u"1") return true;
    if (t == u"false" || t == u"0") return false;
    return fallback;
}

QList<QString> textList(const Json& value) {
    QList<QString> out;
    if (!value.is_array()) return out;
    for (const Json& e : value) {
        if (!e.is_null()) out.append(framework::json::valueText(e));
    }
    return out;
}

std::optional<Json> objectOrNone(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return value;
}

const Json& objectOrEmpty(const Json& value) {
    static const Json empty = Json::object();
    return value.is_object() ? value : empty;
}

QList<Json> objectList(const Json& value) {
    QList<Json> out;
    if (!value.is_array()) return out;
    for (const Json& e : value) out.append(e.is_object() ? e : Json::object());
    return out;
}

}  // namespace models::harness_read
