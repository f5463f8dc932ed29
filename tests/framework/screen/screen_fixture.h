#pragma once

#include <QLocale>
#include <memory>

#include "framework/data/app_repository.h"
#include "framework/data/network/http/app_api.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/process_exit.h"
#include "framework/platform/url_launcher.h"
#include "framework/screen/screen_test_support.h"
#include "framework/stores/language_store.h"
#include "l10n/app_localizations.h"
#include "support/auth_store_fixture.h"

namespace testing_support {

// Screens over the real account road (AuthStoreTest: preferences, HTTP client, AuthApi,
// AuthRepository and AuthStore against the in-process stand-in), registered in the service
// locator the way the app registers them, with the Chinese texts installed. Nothing ends the
// process or opens a browser: both are recorded instead.
class ScreenTest : public AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        framework::AppLocale::install(l10n::lookupAppLocalizations(QStringLiteral("zh")));
        auto& locator = framework::Application::getIt();
        // The fixture owns the store; the locator only hands it out.
        locator.registerSingleton(std::shared_ptr<framework::AuthStore>(store.get(), [](auto*) {}));
        locator.registerSingleton(api);
        locator.registerSingleton(repository);
        locator.registerSingleton(prefs);
        appApi = std::make_shared<framework::AppApi>(dio);
        locator.registerSingleton(appApi);
        languageStore = std::make_shared<framework::LanguageStore>(
            std::make_shared<framework::AppRepository>(prefs));
        locator.registerSingleton(languageStore);
        framework::ProcessExit::setHandler([this](int code) { exitCodes << code; });
        framework::UrlLauncher::setHandler([this](const QUrl& url) {
            openedUrls << url.toString();
            return true;
        });
    }

    void TearDown() override {
        framework::ProcessExit::setHandler({});
        framework::UrlLauncher::setHandler({});
        auto& locator = framework::Application::getIt();
        locator.unregister<framework::AuthStore>();
        locator.unregister<framework::AuthApi>();
        locator.unregister<framework::AuthRepository>();
        locator.unregister<framework::SharedPreferenceHelper>();
        locator.unregister<framework::AppApi>();
        locator.unregister<framework::LanguageStore>();
        languageStore.reset();
        appApi.reset();
        AuthStoreTest::TearDown();
    }

    // The store the locator hands out now, as a screen's route builder would take it.
    std::shared_ptr<framework::AuthStore> sharedStore() const {
        return framework::Application::getIt().get<framework::AuthStore>();
    }

    std::shared_ptr<framework::AppApi> appApi;
    std::shared_ptr<framework::LanguageStore> languageStore;
    EventRecorder recorder;
    QList<int> exitCodes;
    QStringList openedUrls;
};

}  // namespace testing_support
