#pragma once

#include <QHash>
#include <QString>
#include <limits>
#include <optional>

namespace models {

// Local minutes of epoch millisecond times, for code that keys or labels tens of thousands of
// times: a zone offset through QDateTime costs a system time-zone lookup (a file check) on every
// call, so offsets are looked up once per UTC day, and quarter hour by quarter hour only on a day
// whose offset changes (zones change at most once a day, on quarter hours). One instance serves
// one pass over a list; not thread-safe.
class LocalMinutes {
public:
    static constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();
    static constexpr qint64 kMinutesPerDay = 24 * 60;

    // The local minute number of `t`, or kNoTime below 1; equal exactly when the local
    // "yyyy-MM-dd HH:mm" texts are equal.
    qint64 key(qint64 t);
    // The local day number (days since 1970-01-01) of a key other than kNoTime.
    static qint64 day(qint64 key);
    // "yyyy-MM-dd HH:mm" of a key of `t` ("/" for kNoTime), written by hand.
    static QString text(qint64 key, qint64 t);

private:
    qint64 blockOffset(qint64 block);

    qint64 _block = std::numeric_limits<qint64>::min();
    qint64 _offsetMs = 0;
    QHash<qint64, std::optional<qint64>> _dayOffsets;  // none: the offset changes that day
    QHash<qint64, qint64> _changingBlocks;             // the quarter hours of such days
};

}  // namespace models
