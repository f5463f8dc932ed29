#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The texts the solution screens write dates, durations and versions in.
namespace solution::formats {

// Local "yyyy-MM-dd HH:mm"; "-" for no time.
QString dateTime(const std::optional<QDateTime>& time);
// "-", "59 分钟", "2 小时", "1 小时 15 分".
QString minutes(qint64 minutes);
// "v" before a version that does not start with a lower-case "v".
QString versionLabel(const QString& version);

}  // namespace solution::formats
