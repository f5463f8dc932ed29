#include "quintarel/support/hub_screen_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "framework/platform/confirm_dialog.h"
#include "models/api/murn_api.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/murn_repository.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/network/plugin_hub_api.h"
#include "quintarel/network/skill_market_api.h"
#include "quintarel/services/learning/murn_skill_registry.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel_testing {

using testing_support::runTask;
using testing_support::waitUntil;

void answerConfirm(bool yes) {
    framework::ConfirmDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
    }));
    if (yes)
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil(
        [] { return testing_support::shownDialog<framework::ConfirmDialog>() == nullptr; }));
}

void HubScreenTest::SetUp() {
    NetworkTest::SetUp();
    login();
    const QString file = dir.filePath("7_v3.db");
    db = std::make_shared<velmora::AccountDatabase>(framework::openSqliteDatabase(file, false),
                                                    file);
    quintarel::MurnDbMigration::run(*db);
    directory = std::make_shared<quintarel::MurnDirectoryService>(dir.filePath("account"));
    preferences = runTask(framework::PreferenceStore::open(
        dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
    services.repository = std::make_shared<quintarel::SkillRepository>(db);
    services.registry =
        std::make_shared<quintarel::MurnSkillRegistry>(directory, services.repository);
    services.murns = std::make_shared<quintarel::MurnStore>(
        directory, std::make_shared<quintarel::MurnRepository>(db), nullptr);
    const auto reload = [this](QString dirName) -> QCoro::Task<> {
        reloads.append(dirName);
        co_return;
    };
    services.skills = std::make_shared<quintarel::MurnSkillHubStore>(
        services.murns, std::make_shared<quintarel::SkillMarketApi>(dioClient), reload,
        services.registry, services.repository, directory);
    services.plugins = std::make_shared<quintarel::MurnPluginHubStore>(
        services.murns, directory, reload,
        std::make_shared<quintarel::PluginHubApi>(dioClient, preferences));
    first = saveMurn(models::MurnType::defaultPrivate, "default");
    second = saveMurn(models::MurnType::custom, "c2");
}

void HubScreenTest::TearDown() {
    services = {};
    NetworkTest::TearDown();
}

models::MurnProfile HubScreenTest::saveMurn(models::MurnType type, const QString& dirName) {
    models::MurnApi api(dioClient);
    auto profile = models::MurnProfile::defaultMurn(
        1, QStringLiteral("demo"), 1, QString::number(server->database().demoAccountId()));
    profile.type = type;
    profile.dir = dirName;
    profile.name = dirName;
    const auto saved = runTask(api.saveMurnProfile(profile));
    EXPECT_TRUE(saved);
    runTask(directory->initializeMurnDirectories(saved->dir));
    return *saved;
}

void HubScreenTest::start() {
    runTask(services.murns->initialize({first, second}));
    runTask(services.skills->initialize());
    if (services.plugins) runTask(services.plugins->initialize());
}

}  // namespace quintarel_testing
