#include "framework/data/sharedpref/preferences.h"

#include <gtest/gtest.h>

#include "framework/config/config.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "support/print_to.h"

namespace {

using framework::Config;
using framework::Preferences;

struct EnvironmentCase {
    bool isDev, isInternal, isInternalDemo;
    const char* prefix;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
    *os << "dev=" << c.isDev << " internal=" << c.isInternal << " demo=" << c.isInternalDemo;
}

class PreferencesPrefixTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(PreferencesPrefixTest, EveryAccountKeyCarriesThePrefixOfTheCurrentEnvironment) {
    const EnvironmentCase& c = GetParam();
    Config::isDev = c.isDev;
    Config::isInternal = c.isInternal;
    Config::isInternalDemo = c.isInternalDemo;
    const QString p = QString::fromLatin1(c.prefix);
    EXPECT_EQ(Preferences::user_id(), p + "userId");
    EXPECT_EQ(Preferences::auth_token(), p + "authToken");
    EXPECT_EQ(Preferences::device_info_list_temp(), p + "deviceInfoListTemp");
    EXPECT_EQ(Preferences::quintarel_onboarding_completed(), p + "quintarelOnboardingCompletedV1");
    EXPECT_EQ(Preferences::user_mode_context("res"), p + "userModeContext_res");
    EXPECT_EQ(Preferences::user_mode_active("res"), p + "userModeActive_res");
    EXPECT_EQ(Preferences::murnPluginHub("ag"), p + "murnPluginHub_ag");
    EXPECT_EQ(Preferences::murnPluginAgents("a", "b"), p + "murnPluginAgents_a_b");
    EXPECT_EQ(framework::ChatPreferenceHelper::keyOf({3, 7, 12}), p + "chatCache_3_7_12");
    // Machine keys stay plain in every environment.
    EXPECT_EQ(Preferences::is_internal, "is_internal");
    EXPECT_EQ(Preferences::language_code, "language_code");
    Config::isDev = false;
}

INSTANTIATE_TEST_SUITE_P(Environments, PreferencesPrefixTest,
                         ::testing::Values(EnvironmentCase{false, true, false, "internal_"},
                                           EnvironmentCase{false, false, false, "external_"},
                                           EnvironmentCase{false, false, true, "external_"},
                                           EnvironmentCase{false, true, true, "external_"},
                                           EnvironmentCase{true, true, false, "dev_"},
                                           EnvironmentCase{true, false, false, "dev_"}),
                         [](const auto& info) {
                             const EnvironmentCase& c = info.param;
                             return std::string(c.isDev ? "dev" : "prod") +
                                    (c.isInternal ? "_internal" : "_external") +
                                    (c.isInternalDemo ? "_demo" : "");
                         });

TEST(PreferencesTest, CredentialKeysCoverTheSecretsOfEveryEnvironment) {
    const QStringList keys = Preferences::credentialKeys();
    EXPECT_EQ(keys.size(), 12);
    for (const char* key :
         {"internal_authToken", "external_expertToken", "dev_userList", "internal_userInfo"}) {
        EXPECT_TRUE(keys.contains(key)) << key;
    }
    EXPECT_FALSE(keys.contains("internal_userId"));
}

}  // namespace
