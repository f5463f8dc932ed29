#include "widgets/user/session_time_text.h"

#include <QDateTime>

#include "framework/utils/date_utils.h"

namespace widgets {

QString sessionTimeAgo(qint64 createTime, qint64 nowMs) {
    if (createTime <= 0) return {};
    constexpr qint64 minute = 60 * 1000;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    const qint64 elapsed = nowMs - createTime;
    if (elapsed < minute) return QStringLiteral("刚刚");
    if (elapsed < hour) return QString::number(elapsed / minute) + QStringLiteral(" 分钟前");
    if (elapsed < day) return QString::number(elapsed / hour) + QStringLiteral(" 小时前");
    if (elapsed < 7 * day) return QString::number(elapsed / day) + QStringLiteral(" 天前");
    const QDate date = QDateTime::fromMSecsSinceEpoch(createTime).date();
    return QString::number(date.month()) + u'/' + QString::number(date.day());
}

QString sessionCreatedAt(qint64 createTime) { return framework::formatTime(createTime, QString()); }

}  // namespace widgets
