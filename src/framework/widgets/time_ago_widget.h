#pragma once

#include "framework/platform/relative_time.h"

namespace framework {

// The Chinese phrases of relative times, registered as the messages of "zh_CN".
class TimeAgoWidget : public LookupMessages {
public:
    static constexpr const char* locale = "zh_CN";
    // Registers a new table under "zh_CN".
    static void registerMessages();

    QString prefixAgo() const override { return {}; }
    QString suffixAgo() const override { return {}; }
    QString lessThanOneMinute(int) const override { return QStringLiteral("刚刚"); }
    QString aboutAMinute(int) const override { return QStringLiteral("约1分钟前"); }
    QString minutes(int n) const override { return QStringLiteral("约%1分钟前").arg(n); }
    QString aboutAnHour(int) const override { return QStringLiteral("约1小时前"); }
    QString hours(int n) const override { return QStringLiteral("约%1小时前").arg(n); }
    QString aDay(int) const override { return QStringLiteral("约1天前"); }
    QString days(int n) const override { return QStringLiteral("约%1天前").arg(n); }
    QString aboutAMonth(int) const override { return QStringLiteral("约1个月前"); }
    QString months(int n) const override { return QStringLiteral("约%1个月前").arg(n); }
    QString aboutAYear(int) const override { return QStringLiteral("约1年前"); }
    QString years(int n) const override { return QStringLiteral("约%1年前").arg(n); }
    QString wordSeparator() const override { return QStringLiteral(" "); }
};

}  // namespace framework
