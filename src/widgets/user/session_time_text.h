#pragma once

#include <QString>
#include <QtGlobal>

namespace widgets {

// How long ago a session was created, measured from `nowMs`: empty for a time of 0 or less,
// "刚刚" under a minute (a time ahead of now included), then whole minutes " 分钟前", hours
// " 小时前" and days " 天前", and from seven days on the local month and day ("3/5").
QString sessionTimeAgo(qint64 createTime, qint64 nowMs);

// The creation time as local "yyyy-MM-dd HH:mm"; empty for a time of 0 or less.
QString sessionCreatedAt(qint64 createTime);

}  // namespace widgets
