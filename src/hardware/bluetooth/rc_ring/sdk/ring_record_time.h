#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace hardware {

class FrameReader;

// How the six time bytes of a record become text: each byte's two nibbles as decimal numbers
// (0x25 gives "25", 0x5A gives "510"), or the byte as two upper-case hex digits ("5A").
enum class RingTimeForm { nibble, hex };

// "20" YY "-" MM "-" DD " " hh ":" mm ":" ss from the six bytes at offset.
QString ringRecordTimeText(const FrameReader& frame, int offset, RingTimeForm form);
// "20" YY "-" MM "-" DD from the three bytes at offset.
QString ringRecordDateText(const FrameReader& frame, int offset, RingTimeForm form);

// A record time text as a local time. The text must read year (4 to 6 digits) "-" MM "-" DD
// " " hh ":" mm ":" ss with two digits a field, else nullopt and `error` says why. Fields past
// their range carry into the next unit: "2000-00-00 00:00:00" is 30 November 1999.
std::optional<QDateTime> parseRingRecordTime(const QString& text, QString* error);
// The date-only form "yyyy-MM-dd" under the same rules, as local midnight.
std::optional<QDateTime> parseRingRecordDate(const QString& text, QString* error);

}  // namespace hardware
