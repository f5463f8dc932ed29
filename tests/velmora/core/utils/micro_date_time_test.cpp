#include "velmora/core/utils/micro_date_time.h"

#include <gtest/gtest.h>

#include "support/local_time_zone.h"

namespace {

using velmora::MicroDateTime;

struct ParseCase {
    const char* text;
    const char* written;  // nullptr: refused
};

class MicroDateTimeParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(MicroDateTimeParseTest, ReadsIsoTextsWithMicrosecondsAndWritesThemBack) {
    const testing_support::LocalTimeZone zone("Asia/Shanghai");
    const auto parsed = MicroDateTime::parse(QString::fromUtf8(GetParam().text));
    if (!GetParam().written) {
        EXPECT_FALSE(parsed) << GetParam().text;
        return;
    }
    ASSERT_TRUE(parsed) << GetParam().text;
    EXPECT_EQ(parsed->toIsoString(), QString::fromUtf8(GetParam().written));
    EXPECT_EQ(MicroDateTime::parse(parsed->toIsoString()), parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MicroDateTimeParseTest,
    ::testing::Values(
        ParseCase{"2026-03-01T09:15:02.250", "2026-03-01T09:15:02.250"},
        ParseCase{"2026-03-01T09:15:02.250123Z", "2026-03-01T09:15:02.250123Z"},
        ParseCase{"2026-03-01T09:15:02.2501239Z", "2026-03-01T09:15:02.250123Z"},
        ParseCase{"2026-03-01T09:15:02Z", "2026-03-01T09:15:02.000Z"},
        ParseCase{"2026-03-01T09:15:02.000001+08:00", "2026-03-01T01:15:02.000001Z"},
        ParseCase{"2026-03-01T09:15:02-0130", "2026-03-01T10:45:02.000Z"},
        ParseCase{"2026-03-01 09:15", "2026-03-01T09:15:00.000"},
        ParseCase{"2026-03-01", "2026-03-01T00:00:00.000"},
        ParseCase{"20260301T091502,5", "2026-03-01T09:15:02.500"},
        ParseCase{"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
        ParseCase{"2026-02-30T00:00:00", nullptr}, ParseCase{"2026-03-01T24:00:00", nullptr},
        ParseCase{"0000-01-01T00:00:00Z", nullptr}, ParseCase{"9999-12-31T23:00:00-05:00", nullptr},
        ParseCase{"2026-03-01T09:15:02Z\n", nullptr}, ParseCase{"٢٠٢٦-03-01", nullptr},
        ParseCase{"yesterday", nullptr}, ParseCase{"", nullptr}));

TEST(MicroDateTimeTest, ReadsOnlyTextsAndKeepsTheZoneKindInEquality) {
    EXPECT_FALSE(MicroDateTime::fromJsonValue(framework::Json(1700000000)));
    EXPECT_FALSE(MicroDateTime::fromJsonValue(framework::Json(nullptr)));
    const auto utc = MicroDateTime::fromJsonValue(framework::Json("1970-01-01T00:00:00.000001Z"));
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->microsSinceEpoch, 1);
    EXPECT_TRUE(utc->isUtc);
    EXPECT_NE(*utc, (MicroDateTime{1, false}));
}

}  // namespace
