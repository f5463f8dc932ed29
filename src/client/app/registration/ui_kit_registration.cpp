#include "client/app/registration/ui_kit_registration.h"

#include <memory>

#include "framework/data/app_repository.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "framework/stores/theme_store.h"

namespace client {

namespace {

QCoro::Task<> registerUiKitStores(framework::ServiceLocator& locator) {
    auto repository = locator.get<framework::AppRepository>();
    locator.registerSingleton(std::make_shared<framework::LanguageStore>(repository));
    locator.registerSingleton(std::make_shared<framework::ThemeStore>(repository));
    co_return;
}

}  // namespace

RegistrationModule uiKitRegistration() {
    return {
        .subsystem = QStringLiteral("framework UI kit and app models"),
        .startup = {{StartupPhase::appStores, registerUiKitStores,
                     QStringLiteral("LanguageStore")}},
    };
}

}  // namespace client
