#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

TEST(AppLocalizationsTest, TheChineseTableHasTheLoginTexts) {
    const auto zh = l10n::lookupAppLocalizations(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_TRUE(zh);
    EXPECT_EQ(zh->localeName(), QStringLiteral("zh"));
    const std::pair<QString, const char*> cases[] = {
        {zh->login_et_phone(), "输入手机号"},
        {zh->login_et_pwd(), "输入密码"},
        {zh->signIn(), "登录"},
        {zh->request_verify_code(), "获取验证码"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, QString::fromUtf8(expected));
}

TEST(AppLocalizationsTest, ALanguageWithoutATableHasNone) {
    EXPECT_FALSE(l10n::lookupAppLocalizations(QLocale(QLocale::English)));
    EXPECT_EQ(l10n::supportedLanguageCodes(), QStringList{QStringLiteral("zh")});
}

}  // namespace
