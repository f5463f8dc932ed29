#include "widgets/date/picker/date_range.h"

namespace widgets {

QString DateRange::toString() const {
    const QString f = QStringLiteral("dd/MM/yyyy");
    return _start.toString(f) + QStringLiteral(" - ") + _end.toString(f);
}

size_t qHash(const DateRange& range, size_t seed) {
    return qHashMulti(seed, range.start().date().toJulianDay(), range.end().date().toJulianDay());
}

qint64 wholeDaysBetween(const QDateTime& a, const QDateTime& b) {
    constexpr qint64 dayMs = 86'400'000;
    return a.msecsTo(b) / dayMs;  // integer division truncates toward zero
}

}  // namespace widgets
