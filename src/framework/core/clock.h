#pragma once

#include <QDateTime>
#include <optional>

namespace framework {

// The one place the framework reads the current time from, so tests can fix it.
class Clock {
public:
    static QDateTime now();
    static qint64 nowMs() { return now().toMSecsSinceEpoch(); }
    // Makes now() answer `instant` until it is reset with nullopt.
    static void setFixed(std::optional<QDateTime> instant);
};

}  // namespace framework
