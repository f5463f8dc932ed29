#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace framework {

// Runs an action at once and drops every further action under the same key until the window of
// the one that ran has passed; a dropped action is not deferred. Process-wide; times come from
// framework::Clock. UI thread only.
class KeyedThrottle {
public:
    // True when the action ran.
    static bool run(const QString& key, qint64 windowMs, const std::function<void()>& action);
    // Forgets every key (tests).
    static void reset();

private:
    static QHash<QString, qint64>& openUntil();
};

}  // namespace framework
