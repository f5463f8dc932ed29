#include "framework/platform/relative_time.h"

#include <gtest/gtest.h>

#include "framework/core/errors.h"
#include "framework/widgets/time_ago_widget.h"
#include "support/print_to.h"

namespace {

TEST(RelativeTimeTest, ChineseThresholds) {
    framework::TimeAgoWidget::registerMessages();
    const QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    struct Case {
        qint64 secondsAgo;
        const char* want;
    } cases[] = {
        {-30, "刚刚"},
        {44, "刚刚"},
        {45, "约1分钟前"},
        {89, "约1分钟前"},
        {90, "约2分钟前"},
        {44 * 60, "约44分钟前"},
        {45 * 60, "约1小时前"},
        {100 * 60, "约2小时前"},
        {23 * 3600, "约23小时前"},
        {24 * 3600, "约1天前"},
        {48 * 3600, "约2天前"},
        {30 * 86400, "约1个月前"},
        {60 * 86400, "约2个月前"},
        {400 * 86400, "约1年前"},
        {800 * 86400, "约2年前"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::RelativeTime::format(now.addSecs(-c.secondsAgo), "zh_CN", now),
                  QString::fromUtf8(c.want))
            << c.secondsAgo;
    }
}

TEST(RelativeTimeTest, UnknownLocaleIsAnError) {
    EXPECT_THROW(framework::RelativeTime::format(QDateTime::currentDateTime(), "xx_XX"),
                 framework::StateError);
}

}  // namespace
