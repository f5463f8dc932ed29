#include "framework/extensions/app_locale.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "framework/core/errors.h"
#include "l10n/app_localizations.h"
#include "support/print_to.h"

namespace {

using framework::AppLocale;

TEST(AppLocaleTest, ViewsFindTheStringsOfTheLocaleTheyInherit) {
    AppLocale::install(l10n::lookupAppLocalizations(QLocale(QLocale::Chinese)));
    QWidget root;
    root.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    QWidget child(&root);
    EXPECT_EQ(AppLocale::l10n(child).signIn(), QStringLiteral("登录"));

    QWidget english;
    english.setLocale(QLocale(QLocale::English));
    EXPECT_THROW(AppLocale::l10n(english), framework::StateError);
}

}  // namespace
