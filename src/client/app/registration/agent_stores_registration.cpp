#include "client/app/registration/agent_stores_registration.h"

#include <QLoggingCategory>
#include <exception>
#include <memory>

#include "client/data/services/shell_logging.h"
#include "framework/core/errors.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "models/api/session_api.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/services/harness_store.h"
#include "velmora/services/harness_sync_service.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/resource_observability_store.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/stores/session_store.h"
#include "velmora/widgets/decision/dialog_decision_prompter.h"

namespace client {

namespace {

QCoro::Task<> registerResourceStores(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::ResourceRegistryStore>()) {
        locator.registerSingleton(std::make_shared<velmora::ResourceRegistryStore>());
    }
    if (!locator.isRegistered<velmora::ResourceObservabilityStore>()) {
        locator.registerSingleton(std::make_shared<velmora::ResourceObservabilityStore>());
    }
    co_return;
}

QCoro::Task<> registerSessionStore(const QString& accountId) {
    auto& locator = framework::getIt();
    if (locator.isRegistered<velmora::SessionStore>()) co_return;
    locator.registerSingleton(std::make_shared<velmora::SessionStore>(
        locator.get<models::SessionApi>(), velmora::SessionStorage::instance(), accountId));
}

// The package layer registers the sync service; without one there is nothing to sync.
QCoro::Task<> registerHarnessStore(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::HarnessSyncService>()) co_return;
    auto preferences = co_await locator.getAsync<framework::PreferenceStore>();
    locator.registerSingleton(std::make_shared<velmora::HarnessStore>(
        locator.get<velmora::HarnessSyncService>(), std::move(preferences)));
}

// Holds the store, so a teardown during the sync does not pull it from under it.
QCoro::Task<> runInitialHarnessSync(std::shared_ptr<velmora::HarnessStore> store,
                                    int languageType) {
    try {
        auto syncing = store->sync(languageType);
        co_await std::move(syncing);
    } catch (...) {
        qCWarning(lcShell).noquote() << QStringLiteral("Harness initial sync failed: ") +
                                            framework::errorText(std::current_exception());
    }
}

QCoro::Task<> startHarnessSync(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::HarnessStore>()) co_return;
    const int languageType = locator.get<framework::LanguageStore>()->languageType();
    framework::fireAndForget(
        runInitialHarnessSync(locator.get<velmora::HarnessStore>(), languageType),
        QStringLiteral("Harness initial sync"));
}

QCoro::Task<> releaseSessionStore(const QString&) {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<velmora::SessionStore>()) co_return;
    const auto store = locator.get<velmora::SessionStore>();
    auto disposing = store->dispose();
    co_await std::move(disposing);
    locator.unregister<velmora::SessionStore>();
}

QCoro::Task<> releaseObservabilityStore(const QString&) {
    framework::getIt().unregister<velmora::ResourceObservabilityStore>();
    co_return;
}

QCoro::Task<> releaseHarnessServices(const QString&) {
    auto& locator = framework::getIt();
    locator.unregister<velmora::HarnessStore>();
    co_return;
}

QCoro::Task<> registerAgentExecutionStore(framework::ServiceLocator& locator) {
    // The stores ask the user through it: the dialogs belong to the UI layer.
    locator.registerSingleton<velmora::DecisionPrompter>(
        std::make_shared<velmora::DialogDecisionPrompter>());
    locator.registerSingleton(std::make_shared<velmora::AgentExecutionStore>(locator));
    // Plug-in agents join the list through the roster.
    locator.registerAlias<velmora::AgentRoster, velmora::AgentExecutionStore>();
    co_return;
}

QCoro::Task<> registerMessageStore(framework::ServiceLocator& locator) {
    locator.registerSingleton(
        std::make_shared<velmora::MessageStore>(locator, locator.get<velmora::ToolManager>()));
    co_return;
}

}  // namespace

RegistrationModule agentStoresRegistration() {
    return {
        .subsystem = QStringLiteral("agent UI state stores"),
        .startup =
            {
                {StartupPhase::agentFramework, registerAgentExecutionStore,
                 QStringLiteral("AgentExecutionStore")},
                {StartupPhase::agentFramework, registerMessageStore,
                 QStringLiteral("MessageStore")},
            },
        .postLogin =
            {
                {PostLoginPhase::registryServices, registerResourceStores},
                {PostLoginPhase::sessionStore, registerSessionStore},
                {PostLoginPhase::harnessServices, registerHarnessStore},
                {PostLoginPhase::harnessSync, startHarnessSync},
            },
        .teardown =
            {
                {TeardownPhase::sessionStore, releaseSessionStore},
                {TeardownPhase::observability, releaseObservabilityStore},
                {TeardownPhase::harnessServices, releaseHarnessServices},
            },
    };
}

}  // namespace client
