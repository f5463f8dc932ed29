#include "framework/platform/toast_repeat_filter.h"

#include "framework/core/clock.h"

namespace framework {

namespace {

// A showing later than now (the clock was set back) holds nothing back: otherwise a text would
// stay hidden for as long as the clock went back.
bool insideRepeatWindow(qint64 nowMs, qint64 shownMs) {
    const qint64 elapsed = nowMs - shownMs;
    return elapsed >= 0 && elapsed < ToastRepeatFilter::kRepeatWindowMs;
}

}  // namespace

bool ToastRepeatFilter::admit(const QString& text) {
    const qint64 now = Clock::nowMs();
    const auto found = _lastShownMs.constFind(text);
    if (found != _lastShownMs.constEnd() && insideRepeatWindow(now, *found)) return false;
    // Texts outside their window can suppress nothing any more; dropping them keeps the table
    // as small as the burst of the last three seconds.
    _lastShownMs.removeIf(
        [now](const auto& entry) { return !insideRepeatWindow(now, entry.value()); });
    _lastShownMs.insert(text, now);
    return true;
}

}  // namespace framework
