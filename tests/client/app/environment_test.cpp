#include "client/app/environment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/app_repository.h"
#include "framework/data/network/http_client.h"
#include "framework/data/sharedpref/preference_fixture.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/stores/language_store.h"
#include "support/config_snapshot.h"
#include "support/print_to.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_installer.h"
#include "velmora/core/skills/skill_installer.h"

namespace {

using framework::Config;

// Real preferences in a temporary folder, registered as start-up registers them.
class EnvironmentTest : public testing_support::PreferenceStoreTest {
protected:
    void SetUp() override {
        PreferenceStoreTest::SetUp();
        prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
        framework::getIt().registerSingleton(prefs);
    }
    void TearDown() override { framework::getIt().reset(); }

    std::shared_ptr<framework::LanguageStore> registerLanguageStore(const QString& code) {
        testing_support::runTask(prefs->changeLanguage(QStringLiteral("zh"), code));
        auto languages = std::make_shared<framework::LanguageStore>(
            std::make_shared<framework::AppRepository>(prefs));
        framework::getIt().registerSingleton(languages);
        return languages;
    }

    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
};

TEST_F(EnvironmentTest, AppliesAndStoresEachEnvironment) {
    struct Case {
        bool internal, demo;
        bool showMerchants, passwordLogin, needRegister;
    };
    const Case cases[] = {
        {true, false, false, true, true},
        {true, true, false, true, true},
        {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "internal " << c.internal << " demo " << c.demo);
        useEnvironment(c.internal, c.demo);
        client::refreshNetwork();
        EXPECT_EQ(Config::showMerchants, c.showMerchants);
        EXPECT_EQ(Config::enablePwdLogin, c.passwordLogin);
        EXPECT_EQ(Config::needRegister, c.needRegister);
        EXPECT_EQ(Config::versionCode, 51);
        EXPECT_EQ(Config::appCode, "morvanet_research_desktop");
        EXPECT_TRUE(Config::baseUrl.endsWith("/api/v1"));
        EXPECT_TRUE(Config::wssUrl.endsWith("/websocket"));
        EXPECT_FALSE(Config::merchants.isEmpty());
        if (c.internal && !c.demo) {
            EXPECT_EQ(Config::uploadUrl, Config::baseUrl);
        }
        EXPECT_TRUE(testing_support::waitUntil([&] {
            return store->getBool(framework::Preferences::is_internal) == c.internal &&
                   store->getBool(framework::Preferences::is_internal_demo) == c.demo;
        }));
    }
}

TEST_F(EnvironmentTest, PointsTheRegisteredHttpClientAtTheNewBaseUrl) {
    auto http = std::make_shared<framework::HttpClient>(framework::BaseOptions{});
    framework::getIt().registerSingleton(http);
    qputenv("WORKSTATION_EXTERNAL_API_BASE_URL", "http://127.0.0.1:9/external/api/v1");
    useEnvironment(false, false);
    client::refreshNetwork();
    qunsetenv("WORKSTATION_EXTERNAL_API_BASE_URL");
    EXPECT_EQ(http->options().baseUrl, "http://127.0.0.1:9/external/api/v1");
    useEnvironment(true, false);
    client::refreshNetwork();
    EXPECT_EQ(http->options().baseUrl, Config::baseUrl);
    EXPECT_NE(http->options().baseUrl, "http://127.0.0.1:9/external/api/v1");
}

TEST_F(EnvironmentTest, OffersTheThreeEditionsAndKeepsAnOfferedOne) {
    auto languages = registerLanguageStore(QStringLiteral("SCA"));
    client::refreshNetwork();
    QStringList codes;
    for (const auto& language : languages->languages) codes << language.code;
    EXPECT_EQ(codes, QStringList({"RES", "SCA", "QIZ"}));
    EXPECT_EQ(languages->languages[0].name, QStringLiteral("中文-科研版"));
    EXPECT_EQ(languages->code(), "SCA");
}

TEST_F(EnvironmentTest, AnEditionNotOfferedBecomesResearch) {
    auto languages = registerLanguageStore(QStringLiteral("ZH"));
    QStringList announced;
    const auto handle = framework::Application::on(
        framework::EventType::changeLanguage,
        [&](const QVariant& code) { announced << code.toString(); }, true);
    client::refreshLanguages();
    EXPECT_TRUE(testing_support::waitUntil([&] { return !announced.isEmpty(); }));
    framework::Application::off(framework::EventType::changeLanguage, handle);
    EXPECT_EQ(languages->code(), "RES");
    EXPECT_EQ(languages->locale(), "zh");
    EXPECT_EQ(announced, QStringList{"RES"});
}

// Packages installed after a switch of environment go to the new environment's folders.
TEST_F(EnvironmentTest, APackageFolderFollowsASwitchOfEnvironment) {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", path("home").toUtf8());
    const QString data = path("home") + QStringLiteral("/.local/share/velmora/");
    auto& paths = velmora::UnifiedPathService::instance();
    client::refreshNetwork();
    EXPECT_EQ(velmora::SkillInstaller().installationDirectory(), data + "internal/system/skills");
    useEnvironment(false, false);
    client::refreshNetwork();
    const QString skills = velmora::SkillInstaller().installationDirectory();
    const QString plugins = velmora::PluginInstaller().installationDirectory();
    qputenv("HOME", home);
    paths.clearCache();
    EXPECT_EQ(skills, data + "external/system/skills");
    EXPECT_TRUE(QFileInfo(skills).isDir());
    EXPECT_EQ(plugins, data + "external/system/plugins");
    EXPECT_TRUE(QFileInfo(plugins).isDir());
}

TEST(EnvironmentWithoutServices, SkipsWhatIsNotRegistered) {
    const testing_support::ConfigSnapshot config;
    framework::getIt().reset();
    Config::isInternal = true;
    Config::isInternalDemo = false;
    client::refreshNetwork();
    EXPECT_TRUE(Config::baseUrl.endsWith("/api/v1"));
}

}  // namespace
