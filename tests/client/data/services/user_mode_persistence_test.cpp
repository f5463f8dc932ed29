#include "client/data/services/user_mode_persistence.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"
#include "framework/data/app_repository.h"
#include "framework/data/sharedpref/preference_fixture.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "support/print_to.h"

namespace {

using client::UserModePersistence;
using client::VersionedUserModeContext;
using testing_support::runTask;

// Stands in for the subject record: strict on its two keys.
struct Subject {
    qint64 id = -1;
    QString name;

    static Subject fromJson(const framework::Json& j) {
        framework::json::expectObject(j, "Subject");
        return {framework::json::requireInt(j, "id"), framework::json::requireString(j, "name")};
    }
    framework::Json toJson() const { return {{"id", id}, {"name", name}}; }
    bool operator==(const Subject&) const = default;
};

constexpr qint64 kResearcher = 42;
constexpr qint64 kOtherAccount = 43;

class UserModePersistenceTest : public testing_support::PreferenceStoreTest {
protected:
    void SetUp() override {
        PreferenceStoreTest::SetUp();
        prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
        framework::getIt().registerSingleton(prefs);
        framework::Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1'750'000'000'000));
    }
    void TearDown() override {
        framework::Clock::setFixed(std::nullopt);
        framework::getIt().reset();
    }

    void useEdition(const QString& code) {
        if (!languages) {
            languages = std::make_shared<framework::LanguageStore>(
                std::make_shared<framework::AppRepository>(prefs));
            framework::getIt().registerSingleton(languages);
        }
        runTask(languages->changeLanguage(QStringLiteral("zh"), code));
    }
    std::optional<Subject> restoredSubject(qint64 userId) {
        auto context = runTask(UserModePersistence::restoreCurrentVersion(userId));
        if (!context) return std::nullopt;
        return context->toUserSubject<Subject>();
    }
    void storeText(const QString& key, const QString& text) {
        ASSERT_TRUE(runTask(prefs->setStorageSync(key, text)));
    }
    void storeFlag(const QString& key, bool value) {
        ASSERT_TRUE(runTask(prefs->setStorageBool(key, value)));
    }

    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
    std::shared_ptr<framework::LanguageStore> languages;
    const Subject subject{7, QStringLiteral("张三")};
};

TEST_F(UserModePersistenceTest, KeysCarryTheEnvironmentAndTheLowerCasedEdition) {
    EXPECT_EQ(UserModePersistence::currentVersionCode(), "zh");
    runTask(UserModePersistence::activate(std::optional(subject), kResearcher));
    EXPECT_EQ(store->getBool("internal_userModeActive_zh"), true);
    EXPECT_TRUE(store->getString("internal_userModeContext_zh").has_value());

    useEdition("RES");
    EXPECT_EQ(UserModePersistence::currentVersionCode(), "res");
    useEnvironment(false, false);
    runTask(UserModePersistence::activate(std::optional(subject), kResearcher));
    EXPECT_EQ(store->getBool("external_userModeActive_res"), true);
    EXPECT_TRUE(runTask(UserModePersistence::isActive(QStringLiteral("RES"))));
}

TEST_F(UserModePersistenceTest, ActivateWithoutSubjectOrAccountWritesNothing) {
    runTask(UserModePersistence::activate(std::optional<Subject>(), kResearcher));
    runTask(UserModePersistence::activate(std::optional(subject), 0));
    EXPECT_FALSE(store->getBool("internal_userModeActive_zh").has_value());
    EXPECT_FALSE(store->getString("internal_userModeContext_zh").has_value());
}

TEST_F(UserModePersistenceTest, RestoresPerEditionForTheAccountThatSavedIt) {
    useEdition("RES");
    runTask(UserModePersistence::activate(std::optional(subject), kResearcher));

    const auto context = runTask(UserModePersistence::restoreCurrentVersion(kResearcher));
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->versionCode, "res");
    EXPECT_EQ(context->modeName, "subject");
    EXPECT_TRUE(context->isActive);
    EXPECT_EQ(context->entryRoute, QString("/subject/detail"));
    EXPECT_EQ(context->updatedAt, 1'750'000'000'000);
    EXPECT_EQ(context->toUserSubject<Subject>(), subject);

    EXPECT_EQ(restoredSubject(kOtherAccount), std::nullopt) << "another account never enters it";
    EXPECT_EQ(restoredSubject(0), std::nullopt);
    EXPECT_EQ(restoredSubject(kResearcher), subject) << "nor does it take the context away";

    useEdition("SCA");
    EXPECT_EQ(restoredSubject(kResearcher), std::nullopt);
    useEdition("RES");
    EXPECT_EQ(restoredSubject(kResearcher), subject);
}

TEST_F(UserModePersistenceTest, DeactivateLeavesOtherEditionsAlone) {
    useEdition("SCA");
    runTask(UserModePersistence::activate(std::optional(subject), kResearcher));
    useEdition("RES");
    runTask(UserModePersistence::activate(std::optional(Subject{8, "李四"}), kResearcher));
    runTask(UserModePersistence::deactivate());
    EXPECT_EQ(restoredSubject(kResearcher), std::nullopt);
    EXPECT_FALSE(store->getString("internal_userModeContext_res").has_value());
    useEdition("SCA");
    EXPECT_EQ(restoredSubject(kResearcher), subject);
}

TEST_F(UserModePersistenceTest, UnreadableSavedContextsGiveNothing) {
    struct Case {
        const char* name;
        std::optional<bool> flag;
        const char* saved;
    };
    const QString owned =
        QStringLiteral(R"({"versionCode":"zh","isActive":true,"payloadJson":"{}","userId":42})");
    const Case cases[] = {
        {"flag missing", std::nullopt, nullptr},
        {"flag false", false, nullptr},
        {"empty text", true, ""},
        {"not JSON", true, "{oops"},
        {"not an object", true, "[1]"},
        {"mistyped field", true, R"({"isActive":"yes","userId":42})"},
        {"no owner", true, R"({"versionCode":"zh","isActive":true,"payloadJson":"{}"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runTask(prefs->removeStorage("internal_userModeActive_zh"));
        if (c.flag) storeFlag("internal_userModeActive_zh", *c.flag);
        storeText("internal_userModeContext_zh", c.saved ? QString::fromUtf8(c.saved) : owned);
        EXPECT_EQ(runTask(UserModePersistence::restoreCurrentVersion(kResearcher)), std::nullopt);
    }
    // The flag alone decides, whatever the context's own field says.
    storeFlag("internal_userModeActive_zh", true);
    storeText("internal_userModeContext_zh",
              QStringLiteral(R"({"isActive":false,"payloadJson":"x","userId":42})"));
    const auto context = runTask(UserModePersistence::restoreCurrentVersion(kResearcher));
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->modeName, "subject");
    EXPECT_EQ(context->updatedAt, 0);
    EXPECT_EQ(context->toUserSubject<Subject>(), std::nullopt) << "payload does not decode";
}

TEST_F(UserModePersistenceTest, LegacyContextMigratesOnceToTheRestoringAccount) {
    storeFlag("internal_userModeActive_zh", true);
    storeText("internal_userModeContext_zh", "not json");
    storeFlag("subject_mode_active", true);
    storeText("subject_mode_subject_json", framework::json::dump(subject.toJson()));

    EXPECT_EQ(restoredSubject(0), std::nullopt) << "nobody signed in takes nothing over";
    EXPECT_EQ(restoredSubject(kResearcher), subject);
    EXPECT_FALSE(store->getBool("subject_mode_active").has_value());
    EXPECT_FALSE(store->getString("subject_mode_subject_json").has_value());
    EXPECT_EQ(restoredSubject(kResearcher), subject) << "now saved under the edition";
    EXPECT_EQ(restoredSubject(kOtherAccount), std::nullopt);
}

TEST_F(UserModePersistenceTest, LegacyFlagWithoutSubjectStaysInPlace) {
    storeFlag("subject_mode_active", true);
    storeText("subject_mode_subject_json", "");
    EXPECT_EQ(runTask(UserModePersistence::restoreCurrentVersion(kResearcher)), std::nullopt);
    EXPECT_EQ(store->getBool("subject_mode_active"), true);
    EXPECT_EQ(store->getString("subject_mode_subject_json"), QString(""));
}

TEST(VersionedUserModeContext, JsonWritesEveryKeyInOrder) {
    const VersionedUserModeContext context{.versionCode = "res", .isActive = true, .userId = 42};
    EXPECT_EQ(framework::json::dump(context.toJson()),
              R"({"versionCode":"res","modeName":"subject","isActive":true,"payloadJson":null,)"
              R"("entryRoute":null,"updatedAt":0,"userId":42})");
    EXPECT_EQ(VersionedUserModeContext::fromJson(context.toJson()), context);
    EXPECT_EQ(VersionedUserModeContext::fromJson(framework::Json::object()).userId, -1);
}

}  // namespace
