#pragma once

#include <QDateTime>
#include <QString>

namespace quintarel {

// The time texts of the Murn screens, measured from `now` in local time; every unit is cut
// toward zero and a time in the future counts as now.

// Dashboard activity: "刚刚", "N 分钟前", "N 小时前", "昨天 HH:mm", "N 天前" (under 7), else
// "M/d HH:mm".
QString murnActivityTime(const QDateTime& time, const QDateTime& now);
// Dashboard "笔记更新": "HH:mm" on today's date, "M月d日" in this year, else "yy/M/d".
QString murnShortDate(const QDateTime& time, const QDateTime& now);
// Resources panel last use: "刚刚", "N 分钟前", "N 小时前", "昨天", "N 天前" (under 30), else
// "N 个月前" with the days divided by 30.
QString murnLastUsedTime(const QDateTime& time, const QDateTime& now);
// List page last activity: "N 分钟前" (0 under a minute), "N 小时前", "N 天前" (under 30), else
// "M月d日".
QString murnLastActiveTime(const QDateTime& time, const QDateTime& now);
// List page date: "HH:mm" on today's date, else "M月d日 HH:mm".
QString murnListDate(const QDateTime& time, const QDateTime& now);
// Dream completion: "HH:mm" on today's date, else "M/d HH:mm".
QString murnDreamCompletionTime(const QDateTime& time, const QDateTime& now);

}  // namespace quintarel
