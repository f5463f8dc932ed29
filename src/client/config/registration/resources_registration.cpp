#include "client/config/registration/resources_registration.h"

#include <QMetaObject>
#include <memory>

#include "client/services/shell_logging.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/activation_context_factory.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_activation_manager.h"
#include "velmora/core/sandbox/account_sandbox_module.h"
#include "velmora/core/skills/kb_context_provider.h"
#include "velmora/core/tool/tool_manager.h"
#include "velmora/stores/resource_registry_store.h"

namespace client {

namespace {

// The subscription that follows the edition code into the registry, between login and teardown.
QMetaObject::Connection& languageReaction() {
    static QMetaObject::Connection connection;
    return connection;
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

QCoro::Task<> setToolNegotiator(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::ResourceRegistry>() ||
        !locator.isRegistered<velmora::ToolManager>()) {
        co_return;
    }
    locator.get<velmora::ToolManager>()->setNegotiator(
        std::make_shared<velmora::CapabilityNegotiator>(locator.get<velmora::ResourceRegistry>()));
}

QCoro::Task<> initializeAccountSandbox(QString accountId) {
    auto module = framework::getIt().get<velmora::SandboxModule>();
    auto initializing = module->initializeForAccount(accountId);
    co_await std::move(initializing);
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
            },
        .postLogin =
            {
                {PostLoginPhase::registryServices, registerResourceRegistry},
                {PostLoginPhase::accountSandbox, initializeAccountSandbox},
                {PostLoginPhase::toolNegotiator, setToolNegotiator},
                {PostLoginPhase::registryLanguage, setUpRegistryLanguage},
            },
        .teardown =
            {
                {TeardownPhase::accountSandbox, cleanUpAccountSandbox},
                {TeardownPhase::languageReaction, releaseLanguageReaction},
                {TeardownPhase::registry, resetRegistry},
            },
    };
}

}  // namespace client
