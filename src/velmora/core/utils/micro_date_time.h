#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// A point in time to the microsecond, in UTC or in the local zone, as scenario run files keep
// times (QDateTime stops at milliseconds).
struct MicroDateTime {
    qint64 microsSinceEpoch = 0;
    bool isUtc = false;

    // The current local time, from framework::Clock (to the millisecond).
    static MicroDateTime now();
    static MicroDateTime fromDateTime(const QDateTime& time);

    // ISO 8601: "YYYY-MM-DD" (dashes optional), then optionally "T" or " " and "HH", ":MM",
    // ":SS" and a fraction after "." or "," (digits past the sixth ignored), then optionally "Z"
    // or an offset "±HH", "±HH:MM" or "±HHMM" (an optional blank before either). A text with a
    // zone gives a UTC time, one without a local time. None for any other text, an invalid date
    // or time, or a year outside 1 to 9999. The lenient partner of readIsoDateTime.
    static std::optional<MicroDateTime> parse(QStringView text);
    // A text parsed by parse; none for any other value.
    static std::optional<MicroDateTime> fromJsonValue(const framework::Json& value);

    // "2026-03-01T09:15:02.250", with six fractional digits when the microseconds are not zero
    // and a trailing "Z" for a UTC time; local times carry no offset.
    QString toIsoString() const;
    framework::Json toJson() const { return toIsoString(); }
    QDateTime toDateTime() const;

    bool operator==(const MicroDateTime&) const = default;
};

}  // namespace velmora
