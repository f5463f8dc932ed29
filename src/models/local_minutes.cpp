#include "models/local_minutes.h"

#include <QDate>
#include <QDateTime>

#include "framework/utils/date_utils.h"

namespace models {

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kZoneBlockMs = 15 * kMinuteMs;
constexpr qint64 kBlocksPerDay = LocalMinutes::kMinutesPerDay * kMinuteMs / kZoneBlockMs;

qint64 floorDivision(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

qint64 offsetAt(qint64 t) {
    return qint64(QDateTime::fromMSecsSinceEpoch(t, Qt::LocalTime).offsetFromUtc()) * 1000;
}

}  // namespace

qint64 LocalMinutes::key(qint64 t) {
    if (t < 1) return kNoTime;
    const qint64 block = floorDivision(t, kZoneBlockMs);
    if (block != _block) {
        _block = block;
        _offsetMs = blockOffset(block);
    }
    return floorDivision(t + _offsetMs, kMinuteMs);
}

qint64 LocalMinutes::day(qint64 key) { return floorDivision(key, kMinutesPerDay); }

QString LocalMinutes::text(qint64 key, qint64 t) {
    if (key == kNoTime) return QStringLiteral("/");
    const qint64 days = day(key);
    const qint64 minuteOfDay = key - days * kMinutesPerDay;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    QDate(1970, 1, 1).addDays(days).getDate(&year, &month, &dayOfMonth);  // one calendar pass
    if (year < 1000 || year > 9999) return framework::formatTime(t);
    QString out(16, Qt::Uninitialized);
    QChar* c = out.data();
    auto digits = [&c](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) c[i] = QChar(u'0' + value % 10);
        c += width;
    };
    digits(year, 4);
    *c++ = u'-';
    digits(month, 2);
    *c++ = u'-';
    digits(dayOfMonth, 2);
    *c++ = u' ';
    digits(int(minuteOfDay / 60), 2);
    *c++ = u':';
    digits(int(minuteOfDay % 60), 2);
    return out;
}

qint64 LocalMinutes::blockOffset(qint64 block) {
    const qint64 dayNumber = floorDivision(block, kBlocksPerDay);
    auto found = _dayOffsets.find(dayNumber);
    if (found == _dayOffsets.end()) {
        const qint64 first = dayNumber * kBlocksPerDay * kZoneBlockMs;
        const qint64 atStart = offsetAt(first);
        const qint64 atEnd = offsetAt(first + (kBlocksPerDay - 1) * kZoneBlockMs);
        found =
            _dayOffsets.insert(dayNumber, atStart == atEnd ? std::optional(atStart) : std::nullopt);
    }
    if (*found) return **found;
    const auto known = _changingBlocks.constFind(block);
    if (known != _changingBlocks.cend()) return *known;
    const qint64 offset = offsetAt(block * kZoneBlockMs);
    _changingBlocks.insert(block, offset);
    return offset;
}

}  // namespace models
