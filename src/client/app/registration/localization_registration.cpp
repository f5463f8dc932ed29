#include "client/app/registration/localization_registration.h"

#include "framework/extensions/app_locale.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"

namespace client {

namespace {

// The language store is registered earlier in the same phase.
QCoro::Task<> installLocalizations(framework::ServiceLocator& locator) {
    framework::AppLocale::follow(*locator.get<framework::LanguageStore>());
    co_return;
}

}  // namespace

RegistrationModule localizationRegistration() {
    return {
        .subsystem = QStringLiteral("localisation tables"),
        .startup = {{StartupPhase::appStores, installLocalizations}},
    };
}

}  // namespace client
