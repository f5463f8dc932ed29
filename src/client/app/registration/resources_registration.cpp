#include "client/app/registration/resources_registration.h"

#include <QMetaObject>
#include <memory>

#include "client/data/services/shell_logging.h"
#include "client/data/stores/account_open_problem.h"
#include "framework/core/errors.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "models/api/harness_api.h"
#include "models/harness/harness_bundled_archive_installer.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/activation_context_factory.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/kb_context_provider.h"
#include "velmora/core/registry/resource_namespace.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/worker_thread.h"
#include "velmora/services/harness_multi_lang_sync_service.h"
#include "velmora/services/harness_sync_service.h"
#include "velmora/services/interrupted_installs.h"
#include "velmora/services/sandbox/account_sandbox_module.h"
#include "velmora/stores/resource_registry_store.h"

namespace client {

namespace {

// The subscription that follows the edition code into the registry, between login and teardown.
QMetaObject::Connection& languageReaction() {
    static QMetaObject::Connection connection;
    return connection;
}

struct RepairInterruptedInstalls {
    QString systemDir;
    void operator()() const { velmora::repairInterruptedInstalls(systemDir); }
};

// On a worker, awaited: no installation starts before it is done.
QCoro::Task<> repairInterruptedInstalls(framework::ServiceLocator&) {
    RepairInterruptedInstalls repair{velmora::UnifiedPathService::instance().getSystemDir()};
    co_await velmora::runOnWorker(std::move(repair));
}

QCoro::Task<> registerPluginLoader(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<velmora::PluginLoader>());
    co_return;
}

QCoro::Task<> registerSandboxModule(framework::ServiceLocator& locator) {
    locator.registerSingleton<velmora::SandboxModule>(
        std::make_shared<velmora::AccountSandboxModule>());
    co_return;
}

QCoro::Task<> registerResourceRegistry(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::ActivationContextFactory>()) {
        locator.registerSingleton(std::make_shared<velmora::ActivationContextFactory>());
    }
    if (!locator.isRegistered<velmora::SkillActivationManagerFactory>()) {
        locator.registerSingleton(std::make_shared<velmora::SkillActivationManagerFactory>(
            velmora::SkillActivationManagerFactory{[](auto registry, auto negotiator) {
                return std::make_shared<velmora::SkillActivationManager>(std::move(registry),
                                                                         std::move(negotiator));
            }}));
    }
    if (!locator.isRegistered<velmora::KbContextProviderFactory>()) {
        locator.registerSingleton(std::make_shared<velmora::KbContextProviderFactory>(
            velmora::KbContextProviderFactory{[](auto negotiator, int limit) {
                return std::make_shared<velmora::KbContextProvider>(std::move(negotiator), limit);
            }}));
    }
    if (locator.isRegistered<velmora::ResourceRegistry>()) co_return;
    locator.registerSingleton(std::make_shared<velmora::ResourceRegistry>(
        velmora::UnifiedPathService::instance(), locator.get<velmora::PluginLoader>()));
}

// One sync service for the login, with the registry it reloads; the shipped-suite bootstrap
// installs through it too.
QCoro::Task<> registerHarnessSync(const QString&) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<velmora::HarnessSyncService>()) co_return;
    if (!locator.isRegistered<models::HarnessApi>() ||
        !locator.isRegistered<framework::SharedPreferenceHelper>()) {
        qCDebug(lcShell) << "No harness client registered; packages are not synchronised";
        co_return;
    }
    auto api = locator.get<models::HarnessApi>();
    auto prefs = locator.get<framework::SharedPreferenceHelper>();
    std::shared_ptr<velmora::ResourceRegistry> registry;
    if (locator.isRegistered<velmora::ResourceRegistry>()) {
        registry = locator.get<velmora::ResourceRegistry>();
    }
    auto sync = std::make_shared<velmora::HarnessSyncService>(api, prefs, std::move(registry));
    locator.registerSingleton(sync);
    locator.registerSingleton(std::shared_ptr<models::HarnessBundledArchiveInstaller>(sync));
    locator.registerSingleton(std::make_shared<velmora::HarnessMultiLangSyncService>(api, prefs));
}

// Holds the service, so a teardown during the run does not pull it from under it; reloads the
// namespaces of the languages that did not fail.
QCoro::Task<> runMultiLanguageSync(std::shared_ptr<velmora::HarnessMultiLangSyncService> service,
                                   QList<int> languageTypes) {
    try {
        auto syncing = service->syncManifests(languageTypes);
        const auto results = co_await syncing;
        auto& locator = framework::getIt();
        if (!locator.isRegistered<velmora::ResourceRegistry>()) co_return;
        auto registry = locator.get<velmora::ResourceRegistry>();
        for (const auto& [languageType, outcome] : results) {
            if (outcome.result == QLatin1String("FAILED")) continue;
            auto reloading = registry->reloadNamespace(velmora::ResourceNamespace::system(
                framework::LanguageType::toCode(languageType).toLower()));
            co_await reloading;
        }
    } catch (...) {
        qCWarning(lcShell).noquote() << QStringLiteral("Multi-lang Harness sync failed: ") +
                                            framework::errorText(std::current_exception());
    }
}

// The languages of the language store other than the current one, synchronised without waiting.
QCoro::Task<> startMultiLanguageSync(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::HarnessMultiLangSyncService>()) co_return;
    const auto languages = locator.get<framework::LanguageStore>();
    QList<int> others;
    for (const framework::Language& language : languages->languages) {
        const int type = framework::LanguageType::toType(language.code);
        if (type != languages->languageType()) others.append(type);
    }
    framework::fireAndForget(
        runMultiLanguageSync(locator.get<velmora::HarnessMultiLangSyncService>(), others),
        QStringLiteral("Multi-lang Harness sync"));
    co_return;
}

QCoro::Task<> releaseHarnessSync(QString) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<velmora::HarnessSyncService>()) {
        locator.get<velmora::HarnessSyncService>()->release();
    }
    // The other languages' runs have a service of their own, which may outlive the logout too.
    if (locator.isRegistered<velmora::HarnessMultiLangSyncService>()) {
        locator.get<velmora::HarnessMultiLangSyncService>()->syncService().release();
    }
    locator.unregister<velmora::HarnessSyncService>();
    locator.unregister<models::HarnessBundledArchiveInstaller>();
    locator.unregister<velmora::HarnessMultiLangSyncService>();
    co_return;
}

QCoro::Task<> setToolNegotiator(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::ResourceRegistry>() ||
        !locator.isRegistered<velmora::ToolManager>()) {
        co_return;
    }
    locator.get<velmora::ToolManager>()->setNegotiator(
        std::make_shared<velmora::CapabilityNegotiator>(locator.get<velmora::ResourceRegistry>()));
}

QCoro::Task<> registerAccountOpenProblem(framework::ServiceLocator& locator) {
    locator.registerSingleton(std::make_shared<AccountOpenProblem>());
    co_return;
}

QCoro::Task<> initializeAccountSandbox(QString accountId) {
    auto& locator = framework::getIt();
    auto module = locator.get<velmora::SandboxModule>();
    auto initializing = module->initializeForAccount(accountId);
    const velmora::AccountInitializationResult result = co_await std::move(initializing);
    // The login goes on without the agents; the home page says why and what to do until the
    // account opens.
    std::optional<QString> notice;
    if (!result.ok) notice = result.error;
    locator.get<AccountOpenProblem>()->setNotice(std::move(notice));
}

QCoro::Task<> setUpRegistryLanguage(const QString&) {
    try {
        auto& locator = framework::getIt();
        auto registry = locator.get<velmora::ResourceRegistry>();
        if (locator.isRegistered<velmora::ResourceRegistryStore>()) {
            locator.get<velmora::ResourceRegistryStore>()->attachRegistry(registry);
        }
        auto languages = locator.get<framework::LanguageStore>();
        registry->activateLanguage(languages->code().toLower());
        QObject::disconnect(languageReaction());
        languageReaction() = QObject::connect(
            languages.get(), &framework::LanguageStore::codeChanged, [](const QString& code) {
                auto& current = framework::getIt();
                if (!current.isRegistered<velmora::ResourceRegistry>()) return;
                current.get<velmora::ResourceRegistry>()->activateLanguage(code.toLower());
            });
    } catch (...) {
        qCWarning(lcShell).noquote() << "ResourceRegistry language setup failed (non-fatal): " +
                                            framework::errorText(std::current_exception());
    }
    co_return;
}

QCoro::Task<> cleanUpAccountSandbox(QString) {
    framework::getIt().get<AccountOpenProblem>()->setNotice(std::nullopt);
    auto module = framework::getIt().get<velmora::SandboxModule>();
    auto cleaning = module->cleanupForAccount();
    co_await std::move(cleaning);
}

QCoro::Task<> releaseLanguageReaction(QString) {
    QObject::disconnect(languageReaction());
    languageReaction() = {};
    co_return;
}

QCoro::Task<> resetRegistry(QString) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<velmora::ResourceRegistryStore>()) {
        locator.get<velmora::ResourceRegistryStore>()->detachRegistry();
    }
    if (locator.isRegistered<velmora::ResourceRegistry>()) {
        locator.get<velmora::ResourceRegistry>()->reset();
    }
    co_return;
}

}  // namespace

RegistrationModule resourcesRegistration() {
    return {
        .subsystem = QStringLiteral("resources, plugins and package sync"),
        .startup =
            {
                {StartupPhase::agentFramework, registerPluginLoader,
                 QStringLiteral("PluginLoader")},
                {StartupPhase::agentFramework, registerSandboxModule,
                 QStringLiteral("SandboxModule")},
                {StartupPhase::agentFramework, registerAccountOpenProblem,
                 QStringLiteral("AccountOpenProblem")},
                {StartupPhase::leftovers, repairInterruptedInstalls},
            },
        .postLogin =
            {
                {PostLoginPhase::registryServices, registerResourceRegistry},
                {PostLoginPhase::registryServices, registerHarnessSync},
                {PostLoginPhase::accountSandbox, initializeAccountSandbox},
                {PostLoginPhase::toolNegotiator, setToolNegotiator},
                {PostLoginPhase::multiLanguageSync, startMultiLanguageSync},
                {PostLoginPhase::registryLanguage, setUpRegistryLanguage},
            },
        .teardown =
            {
                {TeardownPhase::accountSandbox, cleanUpAccountSandbox},
                {TeardownPhase::languageReaction, releaseLanguageReaction},
                {TeardownPhase::registry, resetRegistry},
                {TeardownPhase::harnessServices, releaseHarnessSync},
            },
    };
}

}  // namespace client
