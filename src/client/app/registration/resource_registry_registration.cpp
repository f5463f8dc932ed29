#include "client/app/registration/resource_registry_registration.h"

#include "client/data/services/harness_bundled_bootstrap_service.h"
#include "client/data/services/shell_logging.h"
#include "client/features/common/register_rest_clients.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/stores/auth_store.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "models/api/harness_api.h"
#include "models/api/murn_api.h"
#include "models/api/zareve_admin_api.h"
#include "models/api/zareve_api.h"

namespace client {

namespace {

QCoro::Task<> registerBundledBootstrap(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<models::HarnessBundledArchiveInstaller>()) {
        qCDebug(lcShell) << "No harness package installer registered; the shipped suite is not "
                            "installed";
        co_return;
    }
    locator.registerSingleton(std::make_shared<HarnessBundledBootstrapService>(
        locator.get<framework::AuthStore>(), locator.get<models::HarnessBundledArchiveInstaller>(),
        co_await locator.getAsync<framework::PreferenceStore>()));
}

QCoro::Task<> installBundledSuite(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<HarnessBundledBootstrapService>()) co_return;
    const int edition =
        framework::LanguageType::toType(locator.get<framework::LanguageStore>()->code());
    co_await locator.get<HarnessBundledBootstrapService>()->installForLanguage(edition);
}

QCoro::Task<> releaseBundledBootstrap(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<HarnessBundledBootstrapService>()) co_return;
    locator.get<HarnessBundledBootstrapService>()->dispose();
    locator.unregister<HarnessBundledBootstrapService>();
    co_return;
}

}  // namespace

RegistrationModule resourceRegistryRegistration() {
    return {.subsystem = QStringLiteral("resource registry models"),
            .startup =
                {
                    {StartupPhase::restClients,
                     registerRestClientsOver<models::ZareveApi, models::ZareveAdminApi>,
                     QStringLiteral("ZareveApi")},
                    {StartupPhase::moreRestClients,
                     registerRestClientsOver<models::MurnApi, models::HarnessApi>,
                     QStringLiteral("MurnApi")},
                },
            .postLogin =
                {
                    {PostLoginPhase::harnessServices, registerBundledBootstrap},
                    {PostLoginPhase::harnessBootstrap, installBundledSuite, true,
                     QStringLiteral("Bundled Harness bootstrap failed: "), QtWarningMsg},
                },
            .teardown = {{TeardownPhase::harnessBootstrap, releaseBundledBootstrap}}};
}

}  // namespace client
