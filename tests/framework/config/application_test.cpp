#include "framework/config/application.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "support/print_to.h"

namespace {

using framework::Application;

TEST(ApplicationTest, ToastEmitsNonEmptyTextsOnTheProcessBus) {
    QStringList shown;
    int calls = 0;
    const auto handle = Application::on(
        "toast",
        [&](const QVariant& arg) {
            ++calls;
            shown << arg.toString();
        },
        true);
    Application::toast(QString());
    Application::toast(QStringLiteral("x"));
    Application::off("toast", handle);
    Application::toast(QStringLiteral("after off"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown, QStringList{"x"});
    EXPECT_EQ(&Application::getIt(), &framework::getIt());
}

}  // namespace
