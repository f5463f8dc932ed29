#include "framework/utils/validators/validators.h"

#include <gtest/gtest.h>

#include <QVariantList>
#include <QVariantMap>

#include "framework/utils/list_utils.h"
#include "framework/utils/str_format.h"
#include "framework/utils/validators/form_builder_validators.h"
#include "support/print_to.h"

namespace {

using framework::FormBuilderValidators;

TEST(ValidatorsTest, PredicatesMatchTheWholeText) {
    struct Case {
        bool (*check)(const QString&);
        const char* text;
        bool want;
    } cases[] = {
        {framework::isMobile, "13812345678", true},
        {framework::isMobile, "19912345678", true},
        {framework::isMobile, "10812345678", false},
        {framework::isMobile, "12812345678", false},
        {framework::isMobile, "1381234567", false},
        {framework::isMobile, "138123456789", false},
        {framework::isMobile, "13812345678\n", false},
        {framework::isPassword, "abcdefgh", false},
        {framework::isPassword, "12345678", false},
        {framework::isPassword, "abc1234", false},
        {framework::isPassword, "abcd 1234", false},
        {framework::isPassword, "abcd!1234", false},
        {framework::isPassword, "abcd1234", true},
        {framework::isPassword, "A1b2C3d4e5", true},
        {framework::isEmail, "User.Name@Example.COM", true},
        {framework::isEmail, "user@example", false},
        {framework::isEmail, "user@@example.com", false},
        {framework::isEmail, "张三@例子.中国", true},
        {framework::isNumber, "1e3", true},
        {framework::isNumber, " 2.5 ", true},
        {framework::isNumber, "-7", true},
        {framework::isNumber, "NaN", true},
        {framework::isNumber, "Infinity", true},
        {framework::isNumber, "", false},
        {framework::isNumber, "12a", false},
        {framework::isChinese, "中文", true},
        {framework::isChinese, "中a", false},
        {framework::isEnglish, "abcXYZ", true},
        {framework::isEnglish, "abc1", false},
        {framework::isEnAndNum, "abc1", true},
        {framework::isEnAndNum, "abc_1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.check(QString::fromUtf8(c.text)), c.want) << c.text;
    }
}

TEST(FormBuilderValidatorsTest, RequiredRejectsBlankTextAndEmptyCollections) {
    const auto required = FormBuilderValidators::required();
    EXPECT_EQ(required(QStringLiteral("   ")), QStringLiteral("This field cannot be empty."));
    EXPECT_TRUE(required(QVariantList{}).has_value());
    EXPECT_TRUE(required(QVariantMap{}).has_value());
    EXPECT_TRUE(required(QVariant()).has_value());
    EXPECT_FALSE(required(0).has_value());
    EXPECT_FALSE(required(false).has_value());
    EXPECT_FALSE(required(QStringLiteral("x")).has_value());
    EXPECT_EQ(FormBuilderValidators::required(QStringLiteral("年龄不能为空"))(QString()),
              QStringLiteral("年龄不能为空"));
}

TEST(FormBuilderValidatorsTest, LengthAndMaxRules) {
    const auto min1 = FormBuilderValidators::minLength(1, QStringLiteral("short"));
    EXPECT_EQ(min1(QVariant()), QStringLiteral("short"));
    EXPECT_FALSE(min1(QStringLiteral("a")).has_value());
    EXPECT_FALSE(min1(QVariantList{1}).has_value());
    const auto max2 = FormBuilderValidators::maxLength(2, QStringLiteral("long"));
    EXPECT_FALSE(max2(QVariant()).has_value());
    EXPECT_EQ(max2(QStringLiteral("abc")), QStringLiteral("long"));
    const auto max10 = FormBuilderValidators::max(10, QStringLiteral("big"));
    EXPECT_FALSE(max10(QStringLiteral("abc")).has_value());
    EXPECT_EQ(max10(QStringLiteral("12")), QStringLiteral("big"));
    EXPECT_EQ(max10(11), QStringLiteral("big"));
    EXPECT_FALSE(max10(QStringLiteral("10")).has_value());
}

TEST(FormBuilderValidatorsTest, ComposeStopsAtTheFirstFailure) {
    int laterRuns = 0;
    const auto composed = FormBuilderValidators::compose({
        FormBuilderValidators::required(QStringLiteral("first")),
        [&](const QVariant&) -> std::optional<QString> {
            ++laterRuns;
            return QStringLiteral("second");
        },
    });
    EXPECT_EQ(composed(QString()), QStringLiteral("first"));
    EXPECT_EQ(laterRuns, 0);
    EXPECT_EQ(composed(QStringLiteral("x")), QStringLiteral("second"));
    EXPECT_EQ(laterRuns, 1);
}

TEST(StrFormatTest, SizesAndDurations) {
    struct Case {
        QString got, want;
    } cases[] = {
        {framework::StrFormat::formatSize(1048576), "1MB"},
        {framework::StrFormat::formatSize(512000), "500KB"},
        {framework::StrFormat::formatSize(0), "0KB"},
        {framework::StrFormat::formatSize(qint64(3) * 1024 * 1024 * 1024), "3GB"},
        {framework::StrFormat::formatSeconds(59), "59秒"},
        {framework::StrFormat::formatSeconds(60), "1分"},
        {framework::StrFormat::formatSeconds(3661), "1时1分"},
        {framework::formatBytes(1536), "1.50 KB"},
        {framework::formatBytes(1023), "1023 B"},
        {framework::formatBytes(5 * 1024 * 1024), "5.00 MB"},
        {framework::decimalText(12), "12.0"},
        {framework::decimalText(0), "0.0"},
        {framework::decimalText(7.5), "7.5"},
        {framework::decimalText(-0.25), "-0.25"},
        {framework::decimalText(0.1 + 0.2), "0.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ListUtilsTest, ChunksOfFiveHundred) {
    QList<int> list(1001);
    const auto chunks = framework::ListUtils::chunkList(list);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0].size(), 500);
    EXPECT_EQ(chunks[2].size(), 1);
    EXPECT_TRUE(framework::ListUtils::chunkList(QList<int>{}).isEmpty());
}

}  // namespace
