#include "quintarel/widgets/murn_time_texts.h"

#include <QtGlobal>

namespace quintarel {

namespace {

qint64 elapsedSeconds(const QDateTime& time, const QDateTime& now) {
    return qMax<qint64>(0, time.secsTo(now));
}

bool sameLocalDay(const QDateTime& time, const QDateTime& now) {
    return time.toLocalTime().date() == now.toLocalTime().date();
}

QString clockText(const QDateTime& time, const QString& pattern) {
    return time.toLocalTime().toString(pattern);
}

}  // namespace

QString murnActivityTime(const QDateTime& time, const QDateTime& now) {
    const qint64 seconds = elapsedSeconds(time, now);
    if (seconds < 60) return QStringLiteral("刚刚");
    if (seconds / 60 < 60) return QString::number(seconds / 60) + QStringLiteral(" 分钟前");
    if (seconds / 3600 < 24) return QString::number(seconds / 3600) + QStringLiteral(" 小时前");
    const qint64 days = seconds / 86400;
    if (days == 1) return QStringLiteral("昨天 ") + clockText(time, QStringLiteral("HH:mm"));
    if (days < 7) return QString::number(days) + QStringLiteral(" 天前");
    return clockText(time, QStringLiteral("M/d HH:mm"));
}

QString murnShortDate(const QDateTime& time, const QDateTime& now) {
    if (sameLocalDay(time, now)) return clockText(time, QStringLiteral("HH:mm"));
    if (time.toLocalTime().date().year() == now.toLocalTime().date().year())
        return clockText(time, QStringLiteral("M月d日"));
    return clockText(time, QStringLiteral("yy/M/d"));
}

QString murnLastUsedTime(const QDateTime& time, const QDateTime& now) {
    const qint64 seconds = elapsedSeconds(time, now);
    if (seconds < 60) return QStringLiteral("刚刚");
    if (seconds / 60 < 60) return QString::number(seconds / 60) + QStringLiteral(" 分钟前");
    if (seconds / 3600 < 24) return QString::number(seconds / 3600) + QStringLiteral(" 小时前");
    const qint64 days = seconds / 86400;
    if (days == 1) return QStringLiteral("昨天");
    if (days < 30) return QString::number(days) + QStringLiteral(" 天前");
    return QString::number(days / 30) + QStringLiteral(" 个月前");
}

QString murnLastActiveTime(const QDateTime& time, const QDateTime& now) {
    const qint64 seconds = elapsedSeconds(time, now);
    if (seconds / 60 < 60) return QString::number(seconds / 60) + QStringLiteral(" 分钟前");
    if (seconds / 3600 < 24) return QString::number(seconds / 3600) + QStringLiteral(" 小时前");
    if (seconds / 86400 < 30) return QString::number(seconds / 86400) + QStringLiteral(" 天前");
    return clockText(time, QStringLiteral("M月d日"));
}

QString murnListDate(const QDateTime& time, const QDateTime& now) {
    if (sameLocalDay(time, now)) return clockText(time, QStringLiteral("HH:mm"));
    return clockText(time, QStringLiteral("M月d日 HH:mm"));
}

QString murnDreamCompletionTime(const QDateTime& time, const QDateTime& now) {
    if (sameLocalDay(time, now)) return clockText(time, QStringLiteral("HH:mm"));
    return clockText(time, QStringLiteral("M/d HH:mm"));
}

}  // namespace quintarel
