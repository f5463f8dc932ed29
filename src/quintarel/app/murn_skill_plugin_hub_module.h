#pragma once

#include <memory>

#include "quintarel/app/murn_hub_module.h"

namespace quintarel {

class MurnSettingsDialog;

// The skill and plug-in hub at login: SkillRepository, then SkillRegistry (MurnSkillRegistry);
// with the backend client the market and hub clients, both hub stores (each store's
// initialize started without waiting) and the Murn settings dialog. The teardown disposes the
// stores and unregisters everything in reverse order. UI thread.
class MurnSkillPluginHubModule : public MurnHubModule {
public:
    void registerSkillRepository(framework::ServiceLocator& locator,
                                 std::shared_ptr<velmora::AccountDatabase> db) override;
    void registerSkillRegistry(framework::ServiceLocator& locator,
                               std::shared_ptr<MurnDirectoryService> directory) override;
    void registerHubStores(framework::ServiceLocator& locator, HubContext context) override;
    QCoro::Task<> releaseHubs(framework::ServiceLocator& locator) override;
    QCoro::Task<> releaseSkills(framework::ServiceLocator& locator) override;

private:
    // Registered only when no settings dialog was; withdrawn with the hubs.
    std::shared_ptr<MurnSettingsDialog> _settingsDialog;
};

}  // namespace quintarel
