#include "velmora/widgets/harness/harness_settings_utils.h"

#include <gtest/gtest.h>

#include <limits>

#include "models/harness/harness_policy_records.h"
#include "support/local_time_zone.h"
#include "support/print_to.h"

namespace {

namespace utils = velmora::HarnessSettingsUtils;
using QStrings = QList<QString>;

TEST(HarnessSettingsUtilsTest, ListTextsAreReadLeniently) {
    const struct {
        const char* text;
        QStrings items;
    } cases[] = {
        {"", {}},
        {"  []  ", {}},
        {"[ ]", {}},
        {"a,b", {"a", "b"}},
        {R"(["bash", 'python', ""])", {"bash", "python"}},
        {R"(["a,b"])", {"a", "b"}},
        {R"([ "x[1]" ])", {"x1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utils::parseJsonList(QString::fromUtf8(c.text)), c.items) << c.text;
    }
}

models::HarnessPolicy policyWith(std::optional<QString> content) {
    models::HarnessPolicy policy;
    policy.contentJson = std::move(content);
    return policy;
}

TEST(HarnessSettingsUtilsTest, RiskyHintsCountEachPolicyOnce) {
    const QList<models::HarnessPolicy> plugins = {
        policyWith(QStringLiteral(R"({"cmd":"bash","also":"python"})")),
        policyWith(QStringLiteral(R"({"tool":"BASH"})")), policyWith(std::nullopt),
        policyWith(QString())};
    const QList<models::HarnessPolicy> skills = {policyWith(QStringLiteral("PowerShell")),
                                                 policyWith(QStringLiteral("{\"x\":1}"))};
    EXPECT_EQ(utils::countRiskyCapabilityHints(plugins, skills), 3);
    EXPECT_EQ(utils::countRiskyCapabilityHints({}, {}), 0);
}

TEST(HarnessSettingsUtilsTest, TimestampsAreLocalMinutesOfSecondsOrMilliseconds) {
    {
        testing_support::LocalTimeZone zone("Asia/Shanghai");
        EXPECT_EQ(utils::formatTimestamp(1'700'000'000), QStringLiteral("2023-11-15 06:13"));
        EXPECT_EQ(utils::formatTimestamp(1'700'000'000'000), QStringLiteral("2023-11-15 06:13"));
    }
    testing_support::LocalTimeZone utc("UTC");
    EXPECT_EQ(utils::formatTimestamp(std::nullopt), QStringLiteral("-"));
    EXPECT_EQ(utils::formatTimestamp(0), QStringLiteral("-"));
    EXPECT_EQ(utils::formatTimestamp(-5), QStringLiteral("-"));
    EXPECT_TRUE(utils::formatTimestamp(9'999'999'999).startsWith(QStringLiteral("2286-")));
    EXPECT_EQ(utils::formatTimestamp(10'000'000'000), QStringLiteral("1970-04-26 17:46"));
    EXPECT_FALSE(utils::formatTimestamp(std::numeric_limits<qint64>::max()).isEmpty());
}

TEST(HarnessSettingsUtilsTest, ManifestVersionRunsTheLocalClockTogether) {
    const QDateTime at(QDate(2025, 6, 1), QTime(9, 30, 5, 7), Qt::LocalTime);
    EXPECT_EQ(utils::buildManifestVersion(at), QStringLiteral("2025.06.01-093005007"));
}

TEST(HarnessSettingsUtilsTest, StatusSizeAndErrorTexts) {
    const struct {
        std::optional<qint64> status;
        const char* text;
    } statuses[] = {{0, "已停用"},
                    {1, "草稿"},
                    {2, "已发布"},
                    {3, "已回滚"},
                    {4, "已计划"},
                    {5, "状态：5"},
                    {std::nullopt, "状态：-"}};
    for (const auto& s : statuses) {
        EXPECT_EQ(utils::releaseStatusText(s.status), QString::fromUtf8(s.text));
    }
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{-3, "-3B"},           {0, "0B"},          {512, "512B"},
                 {1023, "1023B"},       {1024, "1.0KB"},    {1536, "1.5KB"},
                 {1048575, "1024.0KB"}, {1048576, "1.0MB"}, {2097152, "2.0MB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(utils::formatSizeBytes(s.bytes), QString::fromUtf8(s.text)) << s.bytes;
    const struct {
        const char* code;
        const char* text;
    } errors[] = {
        {"HARNESS_RELEASE_NOT_DRAFT", "发布失败：当前记录不是草稿状态，无法发布"},
        {"HARNESS_RELEASE_NOT_FOUND", "发布失败：发布记录不存在"},
        {"HARNESS_RELEASE_PREFLIGHT_FAILED", "发布失败：发布前校验未通过"},
        {"HARNESS_RELEASE_NOT_PUBLISHED", "回滚失败：当前记录未发布，无法回滚"},
        {"harness_release_not_found", "操作失败：harness_release_not_found"},
    };
    for (const auto& e : errors) {
        EXPECT_EQ(utils::localizeReleaseError(QString::fromUtf8(e.code)),
                  QString::fromUtf8(e.text));
    }
}

}  // namespace
