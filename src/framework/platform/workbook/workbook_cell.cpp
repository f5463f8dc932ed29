#include "framework/platform/workbook/workbook_cell.h"

#include <QLocale>
#include <cmath>

namespace framework {

namespace {

QString realText(double number) {
    if (std::isnan(number)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(number)) {
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    }
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

QString WorkbookCell::toText() const {
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, QString>) {
                return v;
            } else if constexpr (std::is_same_v<T, qint64>) {
                return QString::number(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return realText(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? QStringLiteral("是") : QStringLiteral("否");
            } else {
                return v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            }
        },
        value);
}

}  // namespace framework
