#include "velmora/core/utils/loose_int.h"

#include <QString>
#include <cmath>

namespace velmora {

std::optional<qint64> parseLooseInt(const framework::Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(number);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        if (!std::isfinite(number) || std::abs(number) >= 9.2e18) return std::nullopt;
        return qint64(number);
    }
    const QString text = value.is_string() ? framework::json::utf8Text(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    bool ok = false;
    const qint64 parsed = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

}  // namespace velmora
