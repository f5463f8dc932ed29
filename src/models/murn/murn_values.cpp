#include "models/murn/murn_values.h"

#include <cmath>
#include <limits>

#include "framework/core/json/value_text.h"

namespace models::murn_read {

std::optional<qint64> optionalTolerantInt(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double whole = std::trunc(value.get<double>());
        if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e18) return std::nullopt;
        return static_cast<qint64>(whole);
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

qint64 tolerantInt(const Json& value) { return optionalTolerantInt(value).value_or(0); }

QString textForm(const Json& value) {
    return value.is_null() ? QString() : framework::json::valueText(value);
}

Json tolerantMap(const Json& value) {
    if (value.is_object()) return value;
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        auto decoded =
            framework::json::tryParse(QByteArray::fromStdString(value.get<std::string>()));
        if (decoded && decoded->is_object()) return *decoded;
    }
    return Json::object();
}

QList<Json> tolerantList(const Json& value) {
    QList<Json> out;
    if (!value.is_array()) return out;
    for (const Json& e : value) {
        if (e.is_object()) out.append(e);
    }
    return out;
}

const Json& valueOr(const Json& map, const char* key, const char* fallbackKey) {
    const Json& value = framework::json::memberOrNull(map, key);
    if (!value.is_null() || !fallbackKey) return value;
    return framework::json::memberOrNull(map, fallbackKey);
}

}  // namespace models::murn_read
