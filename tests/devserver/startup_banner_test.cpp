#include "devserver/startup_banner.h"

#include <gtest/gtest.h>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"

namespace {

class StartupBannerTest : public testing_support::DevServerTest {};

// The accounts the README names, each printed with its password and each one seeded.
TEST_F(StartupBannerTest, ListsEverySeededAccountWithItsPassword) {
    const QString banner = devserver::startupBanner(*server);
    const devserver::DevSettings& s = server->settings();
    const struct {
        QString phone;
        QString password;
    } accounts[] = {{s.demoPhone, s.demoPassword},         {s.reviewPhone, s.reviewPassword},
                    {s.adminPhone, s.adminPassword},       {s.superPhone, s.superPassword},
                    {s.advancedPhone, s.advancedPassword}, {s.expertPhone, s.expertPassword},
                    {s.studioPhone, s.studioPassword},     {s.clinicPhone, s.clinicPassword}};
    for (const auto& account : accounts) {
        EXPECT_TRUE(banner.contains(account.phone + " / " + account.password))
            << account.phone.toStdString() << "\n"
            << banner.toStdString();
        EXPECT_TRUE(server->database().accountByPhone(account.phone).has_value())
            << account.phone.toStdString();
    }
    EXPECT_TRUE(banner.contains(server->apiBaseUrl()));
    EXPECT_TRUE(banner.contains("SMS code:     " + s.smsCode));
}

// The dashboard offers the administration console only to type 1000: one seeded account has it.
TEST_F(StartupBannerTest, SeedsASuperAdministrator) {
    const auto account = server->database().accountByPhone(server->settings().superPhone);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->type, 1000);
}

}  // namespace
