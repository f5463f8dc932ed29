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
// Rounds the exact binary value, ties away from zero (0.125 -> "0.13"); printf and std::format
// round ties to even and must not be used.
QString fixed(double value, int decimals);
// The trimmed solution name, or "方案信息未提供", and " v" before any trimmed version.
QString solutionLabel(const QString& name, const QString& version);
// The first eight characters of a longer id, else the id.
QString shortId(const QString& id);

}  // namespace solution::formats
