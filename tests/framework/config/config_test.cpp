#include "framework/config/config.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "support/config_snapshot.h"
#include "support/print_to.h"

namespace {

using framework::Config;

TEST(ConfigTest, SideWidthIsScaledThenRaisedToThreeHundredThenCapped) {
    struct Case {
        double width, scale, maxWidth, expected;
    };
    const Case cases[] = {{1280, 0.4, 450, 450},
                          {800, 0.4, 450, 320},
                          {600, 0.4, 450, 300},
                          {1280, 0.3, 300, 300},
                          {2000, 0.4, 400, 400}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Config::calcSideWidth(c.width, c.scale, c.maxWidth), c.expected)
            << c.width;
    }
    EXPECT_DOUBLE_EQ(Config::calcSideWidth(5000), 300);
}

TEST(ConfigTest, MiniMeansPositiveAndNarrowerThanSixHundred) {
    EXPECT_TRUE(Config::isMini(QSizeF(599, 1)));
    EXPECT_FALSE(Config::isMini(QSizeF(600, 800)));
    EXPECT_FALSE(Config::isMini(QSizeF(0, 800)));
    EXPECT_FALSE(Config::isMini(QSizeF(300, 0)));
    // The window is 1280 × 800 at least, so the desktop is never a mini screen.
    EXPECT_FALSE(Config::isMiniScreen());
}

TEST(ConfigTest, WorkflowIdFollowsTheDevelopmentFlag) {
    const testing_support::ConfigSnapshot config;
    Config::devWorkflowId = 7;
    Config::prodWorkflowId = 9;
    Config::isDev = true;
    EXPECT_EQ(Config::workflowId(), 7);
    Config::isDev = false;
    EXPECT_EQ(Config::workflowId(), 9);
}

class ConfigEnvironmentTest : public ::testing::Test {
protected:
    void TearDown() override {
        qunsetenv("WORKSTATION_INTERNAL_API_BASE_URL");
        qunsetenv("WORKSTATION_EXTERNAL_WSS_URL");
    }
    static void choose(bool internal, bool demo) {
        Config::isInternal = internal;
        Config::isInternalDemo = demo;
        Config::applyEnvironment();
    }

private:
    const testing_support::ConfigSnapshot _config;
};

TEST_F(ConfigEnvironmentTest, DevelopmentDefaultsPointAtTheStandInOnLoopback) {
    for (const bool internal : {true, false}) {
        choose(internal, false);
        for (const QString& url :
             {Config::baseUrl, Config::uploadUrl, Config::wssUrl, Config::agreementUrl}) {
            EXPECT_EQ(QUrl(url).host(), "127.0.0.1") << url.toStdString();
        }
        EXPECT_TRUE(Config::baseUrl.endsWith("/api/v1"));
        EXPECT_TRUE(Config::wssUrl.endsWith("/websocket"));
    }
}

TEST_F(ConfigEnvironmentTest, EachEnvironmentGetsItsHostsAndLoginOptions) {
    qputenv("WORKSTATION_INTERNAL_API_BASE_URL", "http://10.0.0.5/api/v1");
    qputenv("WORKSTATION_EXTERNAL_WSS_URL", "wss://gw.example.org/websocket");

    choose(true, false);
    EXPECT_EQ(Config::baseUrl, "http://10.0.0.5/api/v1");
    EXPECT_EQ(Config::uploadUrl, Config::baseUrl);
    EXPECT_EQ(Config::userType, 100);
    EXPECT_FALSE(Config::showMerchants);
    EXPECT_TRUE(Config::enablePwdLogin);
    EXPECT_TRUE(Config::needRegister);
    EXPECT_TRUE(Config::needReview);

    // The internal demo runs against the external hosts with the internal login options.
    choose(true, true);
    EXPECT_NE(Config::baseUrl, "http://10.0.0.5/api/v1");
    EXPECT_EQ(Config::wssUrl, "wss://gw.example.org/websocket");
    EXPECT_EQ(Config::userType, 100);
    EXPECT_TRUE(Config::enablePwdLogin);

    choose(false, false);
    EXPECT_EQ(Config::wssUrl, "wss://gw.example.org/websocket");
    EXPECT_EQ(Config::userType, 100);
    EXPECT_TRUE(Config::showMerchants);
    EXPECT_FALSE(Config::enablePwdLogin);
    EXPECT_FALSE(Config::needRegister);
    for (const bool demo : {true, false}) {
        choose(demo, demo);
        EXPECT_EQ(Config::versionCode, 51);
        EXPECT_EQ(Config::appCode, "morvanet_research_desktop");
        EXPECT_FALSE(Config::isDev);
    }
}

TEST_F(ConfigEnvironmentTest, InHospitalSetsItsTenantAndLeavingItKeepsTheCurrentOne) {
    qputenv("WORKSTATION_INTERNAL_DEFAULT_MERCHANT", "ward");
    qputenv("WORKSTATION_EXTERNAL_DEFAULT_MERCHANT", "cloud");
    Config::defaultMerchant = QStringLiteral("picked");
    choose(true, false);
    EXPECT_EQ(Config::defaultMerchant, "ward");
    Config::defaultMerchant = QStringLiteral("picked");
    choose(true, true);
    EXPECT_EQ(Config::defaultMerchant, "ward");
    choose(false, false);
    EXPECT_EQ(Config::defaultMerchant, "ward");
    Config::defaultMerchant = QStringLiteral("picked");
    choose(false, false);
    EXPECT_EQ(Config::defaultMerchant, "picked");
    // A process that starts outside the hospital has no tenant yet: the deployment's default.
    Config::defaultMerchant.clear();
    choose(false, false);
    EXPECT_EQ(Config::defaultMerchant, "cloud");
    qunsetenv("WORKSTATION_INTERNAL_DEFAULT_MERCHANT");
    qunsetenv("WORKSTATION_EXTERNAL_DEFAULT_MERCHANT");
    Config::defaultMerchant.clear();
}

}  // namespace

namespace {

TEST(ConfigMerchantsTest, TenantsComeFromTheDeploymentSettingAndABrokenOneGivesNone) {
    const testing_support::ConfigSnapshot config;
    qputenv(
        "WORKSTATION_MERCHANTS",
        R"([{"id":3,"name":"A","code":"a","type":2,"tenant":"g"},{"id":4,"name":"B","code":"b"}])");
    Config::applyEnvironment();
    ASSERT_EQ(Config::merchants.size(), 2);
    EXPECT_EQ(Config::merchants[0].code, "a");
    EXPECT_EQ(Config::merchants[0].type, 2);
    EXPECT_EQ(Config::merchants[1].type, 1);
    for (const char* broken : {"{}", "[{\"id\":1}]", "not json"}) {
        qputenv("WORKSTATION_MERCHANTS", broken);
        Config::applyEnvironment();
        EXPECT_TRUE(Config::merchants.isEmpty()) << broken;
    }
    qunsetenv("WORKSTATION_MERCHANTS");
    Config::applyEnvironment();
    ASSERT_EQ(Config::merchants.size(), 1);
    EXPECT_EQ(Config::merchants[0].code, Config::defaultMerchant);
}

}  // namespace
