#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace quintarel {

// An ISO-8601 date-time as stored in the Murn files and preferences: milliseconds or six
// fractional digits (cut to milliseconds); no zone designator means local time. nullopt for
// anything else. Any thread.
std::optional<QDateTime> parseLocalIsoTime(const QString& text);

}  // namespace quintarel
