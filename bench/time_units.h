#pragma once

#include <QtGlobal>

namespace bench_support {

// Spans in milliseconds, as the records' times count them.
inline constexpr qint64 kMinuteMs = 60'000;
inline constexpr qint64 kDayMs = 24 * 60 * kMinuteMs;

}  // namespace bench_support
