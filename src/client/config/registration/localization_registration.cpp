#include "client/config/registration/localization_registration.h"

#include <QLocale>

#include "framework/core/errors.h"
#include "framework/extensions/app_locale.h"
#include "l10n/app_localizations.h"

namespace client {

namespace {

QCoro::Task<> installLocalizations(framework::ServiceLocator&) {
    for (const QString& code : l10n::supportedLanguageCodes()) {
        auto strings = l10n::lookupAppLocalizations(QLocale(code));
        if (!strings) throw framework::StateError(QStringLiteral("no texts for ") + code);
        framework::AppLocale::install(std::move(strings));
    }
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
