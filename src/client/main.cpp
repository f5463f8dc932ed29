#include <QApplication>
#include <QCoroTask>
#include <memory>

#include "client/config/environment.h"
#include "client/main_window.h"
#include "framework/config/config.h"
#include "framework/data/app_repository.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"

namespace {

// Opens the preferences, registers them, and fills Config for the stored environment (the
// internal one on a fresh installation) before the window appears.
QCoro::Task<> startUp(client::MainWindow& window) {
    using framework::Config;
    auto store = co_await framework::PreferenceStore::open(
        framework::PreferenceStore::defaultFolder(), framework::Preferences::credentialKeys(),
        QApplication::applicationName());
    auto prefs = std::make_shared<framework::SharedPreferenceHelper>(store);
    auto& locator = framework::getIt();
    locator.registerSingleton(store);
    locator.registerSingleton(prefs);
    locator.registerSingleton(std::make_shared<framework::ChatPreferenceHelper>(store));
    locator.registerSingleton(std::make_shared<framework::AppRepository>(prefs));

    prefs->internalDefault = true;
    Config::appId = 101;
    Config::productLine = 1;
    Config::homeRoute = QStringLiteral("/dashboard");
    Config::showNetwork = true;
    Config::showMerchants = true;
    Config::isInternal = co_await prefs->isInternal();
    Config::isInternalDemo = co_await prefs->isInternalDemo();
    client::refreshNetwork();

    window.setWindowTitle(Config::appName);
    window.show();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("workstation"));

    int code = 0;
    {
        client::MainWindow window;
        framework::fireAndForget(startUp(window), QStringLiteral("start-up"));
        code = QApplication::exec();
    }
    // Services may be QObjects: release them while the application object still exists.
    framework::getIt().reset();
    return code;
}
