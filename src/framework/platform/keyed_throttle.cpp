#include "framework/platform/keyed_throttle.h"

#include "framework/core/clock.h"

namespace framework {

QHash<QString, qint64>& KeyedThrottle::openUntil() {
    static QHash<QString, qint64> windows;
    return windows;
}

bool KeyedThrottle::run(const QString& key, qint64 windowMs, const std::function<void()>& action) {
    const qint64 now = Clock::nowMs();
    auto it = openUntil().find(key);
    if (it != openUntil().end() && now < *it) return false;
    openUntil().insert(key, now + windowMs);
    if (action) action();
    return true;
}

void KeyedThrottle::reset() { openUntil().clear(); }

}  // namespace framework
