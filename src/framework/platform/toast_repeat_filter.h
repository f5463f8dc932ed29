#pragma once

#include <QHash>
#include <QString>

namespace framework {

// Keeps one toast text from being shown again within a window of time (3000 ms), counted
// from the moment it was last shown, not from the last suppressed attempt; a showing later than
// now (the clock was set back) holds nothing back. Texts are compared whole, so different
// messages never suppress each other. Reads the time from Clock.
class ToastRepeatFilter {
public:
    static constexpr qint64 kRepeatWindowMs = 3000;

    // True when `text` may be shown now, which then counts as its last showing.
    bool admit(const QString& text);
    // Texts still inside their window.
    qsizetype trackedCount() const { return _lastShownMs.size(); }

private:
    QHash<QString, qint64> _lastShownMs;
};

}  // namespace framework
