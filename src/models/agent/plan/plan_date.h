#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace models {

// A plan date: an ISO 8601 calendar date ("2024-05-01") with an optional time of day after "T"
// or a blank ("10:30", "10:30:15", "10:30:15.123456"), and an optional "Z" or numeric UTC offset
// ("+08:00", "+0800", "+08"). No zone means local time; a date alone is local midnight. Fractions
// beyond milliseconds are dropped. Anything else, an absent text included, gives null.
std::optional<QDateTime> parsePlanDate(const std::optional<QString>& text);

}  // namespace models
