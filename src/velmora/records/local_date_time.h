#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

// The ISO-8601 text of a time in the local zone, to the millisecond and without a zone
// designator ("2026-03-01T09:15:02.250"), as the framework's JSON documents keep times.
QString toIsoLocal(const QDateTime& time);

// The local time as "2026-03-01 09:15:02.250", the form of default titles and log lines.
QString toLocalDateTimeText(const QDateTime& time);

}  // namespace velmora
