#include "client/features/zareve/zareve_registration.h"

#include <memory>

#include "client/features/zareve/research_zareve_bench_host.h"
#include "client/features/zareve/research_zareve_candidate_build_port.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "models/api/zareve_admin_api.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/sandbox/sandbox_module.h"
#include "velmora/core/tool/tools/bocha_web_search_client.h"
#include "velmora/core/worker_thread.h"
#include "velmora/core/workspace/workspace_manager.h"

namespace client {

namespace {

QCoro::Task<std::optional<QString>> storedWebSearchKey() {
    velmora::BochaWebSearchClient client;
    co_return co_await client.resolveApiKey();
}

// Read when a host is made: the factory is registered before the services it takes.
ResearchZareveBenchHost::Services hostServices() {
    auto& locator = framework::getIt();
    auto sandboxModule = locator.get<velmora::SandboxModule>();
    return {
        .auth = locator.get<framework::AuthStore>(),
        .preferences = locator.get<framework::PreferenceStore>(),
        .workspaces = &velmora::WorkspaceManager::instance(),
        .knowledgeBasesDir =
            [](QString accountId) {
                return velmora::UnifiedPathService::instance().getAccountKnowledgeBasesDir(
                    accountId);
            },
        .initializeAccount =
            [sandboxModule](QString accountId) {
                return sandboxModule->initializeForAccount(std::move(accountId));
            },
        .picker = locator.get<framework::FilePicker>(),
        .admin = locator.isRegistered<models::ZareveAdminApi>()
                     ? locator.get<models::ZareveAdminApi>()
                     : nullptr,
        .webSearchKey = storedWebSearchKey,
        .additionalProviders = {},
    };
}

QCoro::Task<> registerZareveBenchHost(framework::ServiceLocator& locator) {
    locator.registerFactory<agent_benches::ZareveBenchHost>(
        [] { return std::make_shared<ResearchZareveBenchHost>(hostServices()); });
    co_return;
}

struct RemoveAbandonedBuilds {
    QStringList knowledgeBasesDirs;
    void operator()() const {
        for (const QString& directory : knowledgeBasesDirs)
            ResearchZareveCandidateBuildPort::removeAbandonedBuilds(directory);
    }
};

// Every account's libraries, before anyone signs in; on a worker, awaited: no build starts
// before it is done.
QCoro::Task<> removeAbandonedBuilds(framework::ServiceLocator&) {
    velmora::UnifiedPathService& paths = velmora::UnifiedPathService::instance();
    RemoveAbandonedBuilds removal;
    for (const QString& account : paths.accountIdsOnDisk())
        removal.knowledgeBasesDirs.append(paths.getAccountKnowledgeBasesDir(account));
    co_await velmora::runOnWorker(std::move(removal));
}

}  // namespace

RegistrationModule zareveRegistration() {
    return {
        .subsystem = QStringLiteral("knowledge-library workbench"),
        .startup = {{StartupPhase::appStores, registerZareveBenchHost,
                     QStringLiteral("ZareveBenchHost")},
                    {StartupPhase::leftovers, removeAbandonedBuilds}},
    };
}

}  // namespace client
