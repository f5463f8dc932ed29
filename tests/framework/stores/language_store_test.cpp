#include "framework/stores/language_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/data/app_repository.h"
#include "framework/data/sharedpref/preference_fixture.h"
#include "framework/stores/language_type.h"
#include "framework/stores/theme_store.h"
#include "support/print_to.h"

namespace {

using framework::Application;
using framework::Config;
using framework::Language;
using framework::LanguageStore;
using framework::LanguageType;
using testing_support::runTask;

struct ToTypeCase {
    const char* code;
    int productLine;
    int type;
};

TEST(LanguageTypeTest, CodesMapToTypesWhateverTheirCase) {
    const ToTypeCase cases[] = {{"RES", 1, 9},  {"sca", 1, 10},    {"QIZ", 1, 11}, {"ZH", 1, 9},
                                {"zh", 2, 1},   {"US", 1, 1},      {"", 1, 1},     {"en", 1, 4},
                                {"hol", 1, 25}, {"nonsense", 1, 1}};
    const int saved = Config::productLine;
    for (const ToTypeCase& c : cases) {
        Config::productLine = c.productLine;
        EXPECT_EQ(LanguageType::toType(QString::fromLatin1(c.code)), c.type) << c.code;
    }
    Config::productLine = saved;
}

TEST(LanguageTypeTest, TypesMapToLowerCaseCodes) {
    const std::pair<int, const char*> cases[] = {{17, "zh"},  {26, "zh"}, {-1, "zh"},
                                                 {0, "zh"},   {18, "zh"}, {20, "zh"},
                                                 {25, "hol"}, {9, "res"}, {4, "en"}};
    for (const auto& [type, code] : cases) {
        EXPECT_EQ(LanguageType::toCode(type), QString::fromLatin1(code)) << type;
    }
    EXPECT_EQ(LanguageType::pickerText(25), QStringLiteral(" 全科 (hol)"));
    EXPECT_EQ(LanguageType::pickerText(17), QString());
}

// A store over a real preference file, with the "changeLanguage" events it raised.
class LanguageStoreTest : public testing_support::PreferenceStoreTest {
protected:
    void SetUp() override {
        PreferenceStoreTest::SetUp();
        _handle = Application::on(
            framework::EventType::changeLanguage,
            [this](const QVariant& v) { events << v.toString(); }, true);
        Config::productLine = 1;
        Config::languageType = 0;
    }
    void TearDown() override { Application::off(framework::EventType::changeLanguage, _handle); }

    std::shared_ptr<framework::AppRepository> repository() {
        return std::make_shared<framework::AppRepository>(
            std::make_shared<framework::SharedPreferenceHelper>(store));
    }
    // What the start-up offers before it checks the stored edition.
    static QList<Language> shippedEditions() {
        return {{.code = "RES", .locale = "zh", .name = "中文-科研版", .icon = "science"},
                {.code = "SCA", .locale = "zh", .name = "中文-筛查版", .icon = "search"},
                {.code = "QIZ", .locale = "zh", .name = "中文-测验版", .icon = "assignment"}};
    }

    QStringList events;

private:
    framework::EventBus::Handle _handle = 0;
};

TEST_F(LanguageStoreTest, FirstStartSwitchesToTheFirstOfferedEditionStoresAndAnnouncesIt) {
    LanguageStore language(repository());
    EXPECT_EQ(language.code(), QStringLiteral("ZH"));
    EXPECT_EQ(language.locale(), QStringLiteral("zh"));
    EXPECT_FALSE(language.initSelectedLanguage);
    EXPECT_EQ(language.languages.size(), 4);
    EXPECT_EQ(language.languages.last().code, QStringLiteral("US"));

    language.languages = shippedEditions();
    language.fixedLanguage();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QStringList{"RES"});
    EXPECT_EQ(language.code(), QStringLiteral("RES"));
    EXPECT_EQ(language.languageType(), 9);
    EXPECT_EQ(Config::languageType, 9);
    EXPECT_EQ(store->getString(framework::Preferences::language_code), QStringLiteral("RES"));
    EXPECT_EQ(store->getString(framework::Preferences::language_locale), QStringLiteral("zh"));

    // The next start keeps the stored edition and announces nothing.
    events.clear();
    reopen();
    LanguageStore restarted(repository());
    restarted.languages = shippedEditions();
    restarted.fixedLanguage();
    EXPECT_EQ(restarted.code(), QStringLiteral("RES"));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LanguageStoreTest, AStoredOfferedEditionSurvivesAndNothingIsOfferedMeansNoChange) {
    ASSERT_TRUE(runTask(store->setString(framework::Preferences::language_code, "SCA")));
    ASSERT_TRUE(runTask(store->setString(framework::Preferences::language_locale, "en")));
    ASSERT_TRUE(runTask(store->setBool(framework::Preferences::init_selected_language, true)));
    LanguageStore language(repository());
    EXPECT_EQ(language.code(), QStringLiteral("SCA"));
    EXPECT_EQ(language.locale(), QStringLiteral("en"));
    EXPECT_TRUE(language.initSelectedLanguage);
    language.languages = shippedEditions();
    language.fixedLanguage();
    language.languages.clear();
    language.fixedLanguage();
    EXPECT_EQ(language.code(), QStringLiteral("SCA"));
    EXPECT_TRUE(events.isEmpty());
    // The comparison is exact: a lower-case stored code is not an offered edition.
    ASSERT_TRUE(runTask(store->setString(framework::Preferences::language_code, "sca")));
    LanguageStore lower(repository());
    lower.languages = shippedEditions();
    lower.fixedLanguage();
    EXPECT_EQ(lower.code(), QStringLiteral("RES"));
}

TEST_F(LanguageStoreTest, ChangeNotifiesThenStoresAndAnnouncesAndPersistsTheChoice) {
    LanguageStore language(repository());
    QStringList changes;
    QObject::connect(&language, &LanguageStore::localeChanged,
                     [&](const QString& l) { changes << "locale " + l; });
    QObject::connect(&language, &LanguageStore::codeChanged,
                     [&](const QString& c) { changes << "code " + c; });
    runTask(language.changeLanguage("en", "QIZ"));
    EXPECT_EQ(changes, (QStringList{"locale en", "code QIZ"}));
    EXPECT_EQ(events, QStringList{"QIZ"});
    EXPECT_EQ(Config::languageType, 11);
    EXPECT_EQ(language.toString(), QStringLiteral("locale: en,\ncode: QIZ\n    "));

    EXPECT_TRUE(runTask(language.setInitSelectedLanguage()));
    EXPECT_EQ(store->getBool(framework::Preferences::init_selected_language), true);
}

TEST_F(LanguageStoreTest, AFailedWriteChangesTheStoreButNeitherTheGlobalTypeNorAnnounces) {
    // A folder where the settings file should be makes every write fail, also for root.
    const QString file = path("prefs/settings.ini");
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    reopen();
    LanguageStore failing(repository());
    runTask(failing.changeLanguage("zh", "SCA"));
    EXPECT_EQ(failing.code(), QStringLiteral("SCA"));
    EXPECT_EQ(Config::languageType, 0);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(LanguageStoreTest, ThemeStoreHoldsTheStoredDarkModeOrFalse) {
    EXPECT_FALSE(framework::ThemeStore(repository()).darkMode());
    ASSERT_TRUE(runTask(store->setBool(framework::Preferences::is_dark_mode, true)));
    EXPECT_TRUE(framework::ThemeStore(repository()).darkMode());
}

}  // namespace
