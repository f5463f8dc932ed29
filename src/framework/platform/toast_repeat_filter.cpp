#include "framework/platform/toast_repeat_filter.h"

#include "framework/core/clock.h"

namespace framework {

bool ToastRepeatFilter::admit(const QString& text) {
    const qint64 now = Clock::nowMs();
    const auto found = _lastShownMs.constFind(text);
    if (found != _lastShownMs.constEnd() && now - *found < kRepeatWindowMs) return false;
    // Texts whose window has passed can suppress nothing any more; dropping them keeps the
    // table as small as the burst of the last three seconds.
    _lastShownMs.removeIf(
        [now](const auto& entry) { return now - entry.value() >= kRepeatWindowMs; });
    _lastShownMs.insert(text, now);
    return true;
}

}  // namespace framework
