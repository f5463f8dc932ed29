#include "quintarel/models/auto_dream_time.h"

#include <cmath>

namespace quintarel {

using framework::Json;

namespace {

// The range of times a stored state may carry (±100 million days around the epoch).
constexpr double kMaxDreamTimeMs = 8.64e15;

}  // namespace

std::optional<QDateTime> dreamTimeFromMs(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double ms = value.get<double>();
    if (!std::isfinite(ms) || std::fabs(ms) > kMaxDreamTimeMs) return std::nullopt;
    const qint64 whole = value.is_number_float() ? qint64(ms) : value.get<qint64>();
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(whole);
    if (!time.isValid()) return std::nullopt;
    return time;
}

Json dreamTimeToMs(const std::optional<QDateTime>& time) {
    return time ? Json(time->toMSecsSinceEpoch()) : Json(nullptr);
}

Json DreamJsonWriter::operator()(const QDateTime& time) const { return time.toMSecsSinceEpoch(); }

Json DreamJsonWriter::operator()(const std::optional<QDateTime>& time) const {
    return dreamTimeToMs(time);
}

}  // namespace quintarel
