#include "framework/core/json/json_lenient.h"

#include <cmath>
#include <limits>

#include "framework/core/json/value_text.h"

namespace framework::json {

namespace {

const Json* lenientValueOf(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    if (it == j.end()) return nullptr;
    return &*it;
}

QString lenientTextOf(const Json& v) {
    return v.is_string() ? utf8Text(v.get_ref<const std::string&>())
                         : QString::fromStdString(v.dump());
}

}  // namespace

std::optional<qint64> lenientInt(const Json& v) {
    if (v.is_null()) return std::nullopt;
    if (v.is_number_integer()) {
        if (v.is_number_unsigned() &&
            v.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return v.get<qint64>();
    }
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
        return static_cast<qint64>(d);
    }
    QString text = lenientTextOf(v).trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString digits = hex ? text.mid(2) : text;
    if (digits.isEmpty() || !digits.front().isLetterOrNumber()) return std::nullopt;
    if (!hex && !digits.front().isDigit()) return std::nullopt;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok, hex ? 16 : 10);
    if (!ok) return std::nullopt;
    return negative ? -n : n;
}

std::optional<QString> lenientText(const Json& v) {
    if (v.is_null()) return std::nullopt;
    QString text = lenientTextOf(v);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<qint64> lenientInt(const Json& object, const char* key) {
    const Json* v = lenientValueOf(object, key);
    return v ? lenientInt(*v) : std::nullopt;
}

std::optional<QString> lenientText(const Json& object, const char* key) {
    const Json* v = lenientValueOf(object, key);
    return v ? lenientText(*v) : std::nullopt;
}

}  // namespace framework::json
