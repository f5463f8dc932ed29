#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace agent_benches {

// Enumerations travel by the names of their values, listed in declaration order.
template <class E, std::size_t N>
QString zareveNameOf(const std::array<const char*, N>& names, E value) {
    return QString::fromLatin1(names[static_cast<std::size_t>(value)]);
}

// The value whose name equals `name` exactly (case-sensitive), else nullopt.
template <class E, std::size_t N>
std::optional<E> zareveValueNamed(const std::array<const char*, N>& names, const QString& name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i])) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace agent_benches
