#pragma once

#include <QString>
#include <optional>
#include <type_traits>

namespace client {

// A record value as the review cards print it: "null" when absent.
template <class T>
QString nullText(const std::optional<T>& value) {
    if (!value) return QStringLiteral("null");
    if constexpr (std::is_same_v<T, QString>) {
        return *value;
    } else {
        return QString::number(*value);
    }
}

}  // namespace client
