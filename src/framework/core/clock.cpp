#include "framework/core/clock.h"

namespace framework {

namespace {
std::optional<QDateTime>& fixedInstant() {
    static std::optional<QDateTime> instant;
    return instant;
}
}  // namespace

QDateTime Clock::now() {
    const auto& fixed = fixedInstant();
    return fixed ? fixed->toLocalTime() : QDateTime::currentDateTime();
}

void Clock::setFixed(std::optional<QDateTime> instant) { fixedInstant() = std::move(instant); }

}  // namespace framework
