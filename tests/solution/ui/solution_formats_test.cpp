#include "solution/ui/solution_formats.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/local_time_zone.h"

namespace {

namespace formats = solution::formats;

TEST(SolutionFormats, MinutesAndVersions) {
    const std::pair<qint64, const char*> minutes[] = {{-5, "-"},
                                                      {0, "-"},
                                                      {1, "1 分钟"},
                                                      {59, "59 分钟"},
                                                      {60, "1 小时"},
                                                      {75, "1 小时 15 分"},
                                                      {95, "1 小时 35 分"},
                                                      {120, "2 小时"}};
    for (const auto& [value, text] : minutes) {
        EXPECT_EQ(formats::minutes(value), QString::fromUtf8(text)) << value;
    }
    const std::pair<const char*, const char*> versions[] = {
        {"1.2.0", "v1.2.0"}, {"v2", "v2"}, {"2.0", "v2.0"}, {"V2", "vV2"}, {"", "v"}};
    for (const auto& [value, text] : versions) {
        EXPECT_EQ(formats::versionLabel(QString::fromUtf8(value)), QString::fromUtf8(text));
    }
}

TEST(SolutionFormats, FixedPointRoundsTheBinaryValueAndShortIdsKeepEight) {
    const std::tuple<double, int, const char*> numbers[] = {
        {0.125, 2, "0.13"}, {84.5, 0, "85"}, {12.25, 1, "12.3"}, {1.005, 2, "1.00"},
        {52.34, 1, "52.3"}, {84.6, 0, "85"}, {0.456, 2, "0.46"}, {-2.5, 0, "-3"}};
    for (const auto& [value, decimals, text] : numbers) {
        EXPECT_EQ(formats::fixed(value, decimals), QString::fromUtf8(text)) << value;
    }
    const std::pair<const char*, const char*> ids[] = {{"", ""},
                                                       {"abcdefgh", "abcdefgh"},
                                                       {"abcdefghi", "abcdefgh"},
                                                       {"报告编号一二三四五", "报告编号一二三四"}};
    for (const auto& [id, text] : ids) {
        EXPECT_EQ(formats::shortId(QString::fromUtf8(id)), QString::fromUtf8(text)) << id;
    }
}

TEST(SolutionFormats, DatesInLocalTime) {
    const QDateTime utc(QDate(2025, 3, 7), QTime(1, 5, 30), Qt::UTC);
    const std::pair<const char*, const char*> zones[] = {{"UTC", "2025-03-07 01:05"},
                                                         {"Asia/Shanghai", "2025-03-07 09:05"}};
    for (const auto& [zone, text] : zones) {
        testing_support::LocalTimeZone local(zone);
        EXPECT_EQ(formats::dateTime(utc), QString::fromUtf8(text)) << zone;
        EXPECT_EQ(formats::dateTime(std::nullopt), QStringLiteral("-"));
    }
}

}  // namespace
