#pragma once

#include <QCoroTask>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace framework {
class ServiceLocator;
}

namespace client {

// The start-up registration runs these phases in order; inside a phase the modules run in the
// order of their list. A service is registered in a phase after everything it takes from the
// locator in its constructor.
enum class StartupPhase {
    coreServices,           // error store factory, app store, platform preferences
    appDatabases,           // the local SQLite providers (opened later by the root widget)
    preferencesAndNetwork,  // preference helpers, HTTP client, gateway client and nodes
    restClients,
    solutionStores,
    moreRestClients,
    repositories,
    appStores,
    wearables,
    exportServices,
    agentFramework,
    // After the environment is applied: the provider credentials.
    credentials,
    // Last, in the chosen environment's folders, before anyone signs in or installs anything:
    // what killed installations and builds left behind. The single-instance lock is held, so
    // nothing else works in these folders.
    leftovers,
};

// The steps of the post-login step, in order; the account id is current from accountReady on.
enum class PostLoginPhase {
    registryServices,
    accountSandbox,
    accountReady,
    toolNegotiator,
    sessionStore,
    personalAgents,
    harnessServices,
    harnessBootstrap,
    harnessSync,
    multiLanguageSync,
    registryLanguage,
    memoryExtractor,
    cognitiveRegistry,
};

// The steps of the account teardown, in order.
enum class TeardownPhase {
    // First, before any step waits: a logout clears the session's token without waiting for the
    // teardown, so the account's uploads still under way stop sending now, and none starts until
    // the next sign-in.
    uploads,
    // A running turn still uses the account's services, and a chat's session must be stored
    // while the session sync can still send it.
    sandboxes,
    practiceLifecycle,
    practiceServices,
    personalAgents,
    accountSandbox,
    sessionStore,
    languageReaction,
    registry,
    observability,
    harnessBootstrap,
    harnessServices,
    researchProject,
    chatAnswers,
    // The research stores forget the account's projects, groups and members.
    researchStores,
    // The ring this account connected is let go.
    deviceLink,
};

struct StartupStep {
    StartupPhase phase;
    std::function<QCoro::Task<>(framework::ServiceLocator&)> run;
    // The first type the step registers, as startupOrder() names it. Inside a phase the steps
    // run in that order; a step that registers nothing (or a type the list lacks) runs after
    // them, in module order.
    QString registers = {};
};

// One step of the account lifecycle. A guarded step that fails is logged as `failureMessage`
// followed by the error, at `failureLevel`, and the lifecycle goes on; an unguarded failure ends
// the lifecycle operation and reaches its caller.
template <class Phase>
struct AccountStep {
    Phase phase;
    std::function<QCoro::Task<>(const QString& accountId)> run;
    bool guarded = false;
    QString failureMessage;
    QtMsgType failureLevel = QtWarningMsg;
};

// What one subsystem contributes to the composition root. A subsystem that is not built yet
// has no module.
struct RegistrationModule {
    QString subsystem;
    std::vector<StartupStep> startup;
    std::vector<AccountStep<PostLoginPhase>> postLogin;
    std::vector<AccountStep<TeardownPhase>> teardown;
};

}  // namespace client
