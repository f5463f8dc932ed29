#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace framework {
class DioClient;
class PreferenceStore;
class ServiceLocator;
}  // namespace framework
namespace velmora {
class AccountDatabase;
}

namespace quintarel {

class MurnDirectoryService;
class MurnStore;

// What the personal-agent initializer needs of the skill and plug-in hub: the skill repository
// and registry, and the hub stores with their market and hub clients, registered at their
// steps and released by the teardown. Looked up in the service locator; the registered default
// is NoMurnHubModule. UI thread.
class MurnHubModule {
public:
    using ResourceChanged = std::function<QCoro::Task<>(QString dirName)>;
    struct HubContext {
        std::shared_ptr<MurnStore> store;
        std::shared_ptr<MurnDirectoryService> directory;
        ResourceChanged resourceChanged;
        std::shared_ptr<framework::DioClient> dio;
        // Keeps the installed hub plug-ins of each Murn; none leaves them unremembered.
        std::shared_ptr<framework::PreferenceStore> preferences;
    };

    virtual ~MurnHubModule() = default;

    virtual void registerSkillRepository(framework::ServiceLocator& locator,
                                         std::shared_ptr<velmora::AccountDatabase> db) = 0;
    virtual void registerSkillRegistry(framework::ServiceLocator& locator,
                                       std::shared_ptr<MurnDirectoryService> directory) = 0;
    // Registers the market and hub clients and both hub stores and starts their initialize.
    virtual void registerHubStores(framework::ServiceLocator& locator, HubContext context) = 0;
    // Disposes and unregisters the hub stores and their clients.
    virtual QCoro::Task<> releaseHubs(framework::ServiceLocator& locator) = 0;
    // Unregisters the skill registry, then the skill repository.
    virtual QCoro::Task<> releaseSkills(framework::ServiceLocator& locator) = 0;
};

// The hub's stand-in until the hub exists: registers nothing and says so once per login.
class NoMurnHubModule : public MurnHubModule {
public:
    void registerSkillRepository(framework::ServiceLocator& locator,
                                 std::shared_ptr<velmora::AccountDatabase> db) override;
    void registerSkillRegistry(framework::ServiceLocator&,
                               std::shared_ptr<MurnDirectoryService>) override {}
    void registerHubStores(framework::ServiceLocator&, HubContext) override {}
    QCoro::Task<> releaseHubs(framework::ServiceLocator&) override { co_return; }
    QCoro::Task<> releaseSkills(framework::ServiceLocator&) override { co_return; }
};

}  // namespace quintarel
