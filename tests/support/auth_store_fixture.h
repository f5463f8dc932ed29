#pragma once

#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/data/auth_repository.h"
#include "framework/data/network/dio_client.h"
#include "framework/data/network/http/auth_api.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "support/dev_server_fixture.h"
#include "support/keyring_double.h"
#include "support/run_task.h"

namespace testing_support {

// One app event as a listener saw it.
struct BusEvent {
    QString name;
    QString argument;
    bool operator==(const BusEvent&) const = default;
};

inline void PrintTo(const BusEvent& event, std::ostream* os) {
    *os << event.name.toStdString() << "(" << event.argument.toStdString() << ")";
}

// The real account road: preferences in a fresh folder, the HTTP client, AuthApi and
// AuthRepository against the in-process stand-in, and an AuthStore over them, in the internal
// environment with an edition already chosen. Records the session events of the bus.
class AuthStoreTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        using framework::Config;
        _saved = {Config::isDev,        Config::isInternal,   Config::isInternalDemo,
                  Config::baseUrl,      Config::appCode,      Config::defaultMerchant,
                  Config::homeRoute,    Config::userType,     Config::needReview,
                  Config::needRegister, Config::languageType, Config::productLine};
        Config::isDev = false;
        Config::isInternal = true;
        Config::isInternalDemo = false;
        Config::baseUrl = server->apiBaseUrl();
        Config::appCode = QStringLiteral("morvanet_research_desktop");
        Config::defaultMerchant = server->settings().demoTenantCode;
        Config::homeRoute = QStringLiteral("/dashboard");
        Config::userType = 200;
        Config::needReview = true;
        Config::needRegister = true;
        Config::languageType = 9;
        Config::productLine = 1;
        _service = QStringLiteral("workstation-test-") +
                   QUuid::createUuid().toString(QUuid::WithoutBraces);
        openPreferences();
        runTask(prefs->setInitSelectedLanguage());
        appStore = std::make_shared<framework::AppStore>();
        framework::Application::getIt().registerSingleton<framework::AppStore>(appStore);
        framework::Application::getIt().registerSingleton<framework::InAppLog>(appStore);
        dio = std::make_shared<framework::DioClient>(
            framework::NetworkModule::provideDio(prefs, appStore));
        api = std::make_shared<framework::AuthApi>(dio);
        repository = std::make_shared<framework::AuthRepository>(api, prefs);
        store = newStore();
        for (const char* name : {"loginSuccess", "routerGo", "toast", "onAuthFail"}) {
            const QString event = QLatin1String(name);
            _handles.emplace_back(event, framework::Application::on(
                                             event,
                                             [this, event](const QVariant& argument) {
                                                 events.push_back({event, argument.toString()});
                                             },
                                             true));
        }
    }

    void TearDown() override {
        for (const auto& [name, handle] : _handles) framework::Application::off(name, handle);
        store.reset();
        framework::NetworkModule::close();
        framework::NetworkModule::setTokenRefresher({});
        framework::NetworkModule::setLogoutHandler({});
        framework::Application::getIt().unregister<framework::AppStore>();
        framework::Application::getIt().unregister<framework::InAppLog>();
        using framework::Config;
        Config::isDev = _saved.isDev;
        Config::isInternal = _saved.isInternal;
        Config::isInternalDemo = _saved.isInternalDemo;
        Config::baseUrl = _saved.baseUrl;
        Config::appCode = _saved.appCode;
        Config::defaultMerchant = _saved.defaultMerchant;
        Config::homeRoute = _saved.homeRoute;
        Config::userType = _saved.userType;
        Config::needReview = _saved.needReview;
        Config::needRegister = _saved.needRegister;
        Config::languageType = _saved.languageType;
        Config::productLine = _saved.productLine;
        DevServerTest::TearDown();
    }

    // A store as a new process would build it over the same preferences.
    std::unique_ptr<framework::AuthStore> newStore() {
        return std::make_unique<framework::AuthStore>(repository);
    }

    void openPreferences() {
        prefStore = runTask(framework::PreferenceStore::open(
            _dir.filePath(QStringLiteral("prefs")), framework::Preferences::credentialKeys(),
            keyring ? keyring : framework::systemKeyring(_service), keyringAnswerLimit));
        runTask(prefStore->credentialsLoaded());
        prefs = std::make_shared<framework::SharedPreferenceHelper>(prefStore);
    }

    framework::VerifySmsResp loginDemo() {
        const auto& s = server->settings();
        return runTask(store->loginByPwd(s.demoPhone, s.demoPassword));
    }
    framework::VerifySmsResp loginAdmin() {
        const auto& s = server->settings();
        return runTask(store->loginByPwd(s.adminPhone, s.adminPassword));
    }

    std::optional<QString> storedToken() const {
        return prefStore->getString(framework::Preferences::auth_token());
    }
    std::optional<qint64> storedUserId() const {
        return prefStore->getInt(framework::Preferences::user_id());
    }
    std::optional<bool> storedFlag(const QString& key) const { return prefStore->getBool(key); }

    // Set before SetUp() to put the preferences over a keyring double.
    std::shared_ptr<framework::Keyring> keyring;
    std::chrono::milliseconds keyringAnswerLimit = framework::SecureStore::kAnswerLimit;
    std::shared_ptr<framework::PreferenceStore> prefStore;
    std::shared_ptr<framework::SharedPreferenceHelper> prefs;
    std::shared_ptr<framework::AppStore> appStore;
    std::shared_ptr<framework::DioClient> dio;
    std::shared_ptr<framework::AuthApi> api;
    std::shared_ptr<framework::AuthRepository> repository;
    std::unique_ptr<framework::AuthStore> store;
    std::vector<BusEvent> events;

private:
    struct SavedConfig {
        bool isDev = false;
        bool isInternal = true;
        bool isInternalDemo = false;
        QString baseUrl;
        QString appCode;
        QString defaultMerchant;
        QString homeRoute;
        int userType = 0;
        bool needReview = true;
        bool needRegister = true;
        int languageType = 0;
        int productLine = 1;
    };
    SavedConfig _saved;
    QTemporaryDir _dir;
    QString _service;
    std::vector<std::pair<QString, framework::EventBus::Handle>> _handles;
};

// The same road with the preferences over a keyring double whose answers the test controls.
class AuthStoreOverKeyringDoubleTest : public AuthStoreTest {
protected:
    void SetUp() override {
        keyring = keyringDouble;
        AuthStoreTest::SetUp();
    }

    const std::shared_ptr<KeyringDouble> keyringDouble = std::make_shared<KeyringDouble>();
};

}  // namespace testing_support
