#include "client/features/murn/murn_hub_registration.h"

#include <memory>

#include "framework/platform/service_locator.h"
#include "quintarel/app/murn_skill_plugin_hub_module.h"
#include "quintarel/core/murn/murn_plugin_installer.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/worker_thread.h"

namespace client {

namespace {

QCoro::Task<> registerMurnHubModule(framework::ServiceLocator& locator) {
    if (!locator.isRegistered<quintarel::MurnHubModule>())
        locator.registerSingleton<quintarel::MurnHubModule>(
            std::make_shared<quintarel::MurnSkillPluginHubModule>());
    co_return;
}

struct RepairInterruptedPluginInstalls {
    QStringList accountDirs;
    void operator()() const {
        for (const QString& accountDir : accountDirs)
            quintarel::MurnPluginInstaller::repairInterrupted(accountDir);
    }
};

// Every account's Murns, before anyone signs in; on a worker, awaited: no installation starts
// before it is done.
QCoro::Task<> repairInterruptedPluginInstalls(framework::ServiceLocator&) {
    velmora::UnifiedPathService& paths = velmora::UnifiedPathService::instance();
    RepairInterruptedPluginInstalls repair;
    for (const QString& account : paths.accountIdsOnDisk())
        repair.accountDirs.append(paths.getAccountDir(account));
    co_await velmora::runOnWorker(std::move(repair));
}

}  // namespace

RegistrationModule murnHubRegistration() {
    return {.subsystem = QStringLiteral("skill and plugin hub"),
            .startup = {{StartupPhase::agentFramework, registerMurnHubModule},
                        {StartupPhase::leftovers, repairInterruptedPluginInstalls}}};
}

}  // namespace client
