#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <chrono>
#include <memory>
#include <vector>

#include "client/app/composition_root.h"
#include "client/app/main_window.h"
#include "client/app/router.h"
#include "client/app/start_application.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/platform/process_exit.h"
#include "framework/platform/service_locator.h"
#include "support/config_snapshot.h"
#include "support/dev_server_fixture.h"
#include "support/run_task.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/services/harness_store.h"

namespace testing_support {

// The application's own start-up against the in-process stand-in: the deployment settings
// point every environment at it, and the preferences, keyring service and local databases
// live in a fresh folder. Process exits are recorded instead of ending the test.
class AppTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        for (const char* env : {"INTERNAL", "EXTERNAL"}) {
            const QByteArray prefix = QByteArray("WORKSTATION_") + env;
            qputenv(prefix + "_API_BASE_URL", server->apiBaseUrl().toUtf8());
            qputenv(prefix + "_WSS_URL", server->gatewayUrl().toUtf8());
        }
        qputenv("WORKSTATION_EXTERNAL_UPLOAD_BASE_URL", server->apiBaseUrl().toUtf8());
        qputenv("WORKSTATION_INTERNAL_DEFAULT_MERCHANT",
                server->settings().demoTenantCode.toUtf8());
        options = {.preferencesFolder = _dir.filePath(QStringLiteral("prefs")),
                   .keyringService = QStringLiteral("workstation-test-") +
                                     QUuid::createUuid().toString(QUuid::WithoutBraces),
                   .databaseDirectory = _dir.filePath(QStringLiteral("db")),
                   .exitLimit = std::chrono::minutes(1)};
        QDir().mkpath(options.databaseDirectory);
        // The account directories and the account database of a login go below HOME.
        _home = qgetenv("HOME");
        qputenv("HOME", _dir.filePath(QStringLiteral("home")).toUtf8());
        resetAccountState();
        _previousExit =
            framework::ProcessExit::setHandler([this](int code) { exitCodes.push_back(code); });
    }

    void TearDown() override {
        endApplication();
        framework::ProcessExit::setHandler(std::move(_previousExit));
        for (const char* env : {"INTERNAL", "EXTERNAL"}) {
            const QByteArray prefix = QByteArray("WORKSTATION_") + env;
            qunsetenv(prefix + "_API_BASE_URL");
            qunsetenv(prefix + "_WSS_URL");
        }
        qunsetenv("WORKSTATION_EXTERNAL_UPLOAD_BASE_URL");
        qunsetenv("WORKSTATION_INTERNAL_DEFAULT_MERCHANT");
        resetAccountState();
        qputenv("HOME", _home);
        velmora::UnifiedPathService::instance().clearCache();
        DevServerTest::TearDown();
    }

    // Writes preferences as an earlier run would have left them (before start()).
    template <class Write>
    void seedPreferences(Write write) {
        auto store = runTask(framework::PreferenceStore::open(
            options.preferencesFolder, framework::Preferences::credentialKeys(),
            options.keyringService));
        runTask(store->credentialsLoaded());
        write(*store);
    }

    void start() {
        // The limit only ends a hang: under a sanitizer on a loaded machine, with one keyring
        // daemon for every test, start-up can take most of a minute.
        window = runTask(client::startApplication(options), std::chrono::minutes(1));
        ASSERT_NE(window, nullptr);
    }

    QString location() const { return client::router().location(); }

    // Closes the window and empties the locator, once the account's set-up has ended: a
    // post-login step still running would go on registering the account's services into the
    // locator of whatever starts next.
    void endApplication() {
        waitUntil([] { return !client::CompositionRoot::isPostLoggingIn(); });
        // The package sync a login started goes on after it: left running, it would report into
        // the next test's application, whose stand-in refuses the token it no longer has.
        if (framework::getIt().isRegistered<velmora::HarnessStore>()) {
            auto harness = framework::getIt().get<velmora::HarnessStore>();
            waitUntil([&] { return !harness->isSyncing(); });
        }
        // A page's request left waiting when the client goes would never be resumed.
        if (framework::getIt().isRegistered<framework::DioClient>()) {
            auto dio = framework::getIt().get<framework::DioClient>();
            waitUntil([&] { return dio->dio().requestsInFlight() == 0; });
        }
        window.reset();
        client::CompositionRoot::reset();
        framework::getIt().reset();
        framework::NetworkModule::close();
    }

    client::StartupOptions options;
    std::unique_ptr<client::MainWindow> window;
    std::vector<int> exitCodes;

private:
    // The process-wide account state of the agent framework, as before any login.
    static void resetAccountState() {
        velmora::WorkspaceManager::instance().resetForTesting();
        velmora::DatabaseHelper::instance().resetForTesting();
        velmora::PathResolver::instance().resetForTesting();
        velmora::UnifiedPathService::instance().clearCache();
        velmora::SessionStorage::instance().resetForTesting();
    }

    QByteArray _home;

    QTemporaryDir _dir;
    // The configuration start-up writes, put back after each test.
    const ConfigSnapshot _config;
    framework::ProcessExit::Handler _previousExit;
};

}  // namespace testing_support
