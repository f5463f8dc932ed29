#include "framework/extensions/app_locale.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include "l10n/app_localizations.h"
#include "support/print_to.h"

namespace {

using framework::AppLocale;

TEST(AppLocaleTest, SelectingAnEditionSwapsTheTableAndAnnouncesItOnce) {
    AppLocale::select(QStringLiteral("zh"), QStringLiteral("ZH"));
    QWidget view;
    EXPECT_EQ(AppLocale::l10n(view).project(), QStringLiteral("项目"));

    QSignalSpy changed(&AppLocale::instance(), &AppLocale::changed);
    AppLocale::select(QStringLiteral("zh"), QStringLiteral("SOL"));
    EXPECT_EQ(AppLocale::l10n(view).project(), QStringLiteral("班级"));
    AppLocale::select(QStringLiteral("zh"), QStringLiteral("SOL"));
    EXPECT_EQ(changed.count(), 1) << "the same edition again keeps its table";

    EXPECT_THROW(AppLocale::select(QStringLiteral("ko"), QString()), l10n::UnsupportedLocaleError);
    EXPECT_EQ(AppLocale::l10n(view).project(), QStringLiteral("班级"));
    AppLocale::select(QStringLiteral("zh"), QStringLiteral("ZH"));
}

}  // namespace
