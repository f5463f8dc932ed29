#pragma once

#include <memory>

#include "quintarel/widgets/hub/hub_services.h"

namespace framework {
class AuthStore;
}
namespace models {
class ItemStore;
}

namespace quintarel {

class AutoDreamStore;
class MurnAssetStore;
class MurnCloudApi;
class MurnDirectoryService;
class MurnRepository;
class MurnSettingsDialog;
class MurnStore;
class SkillRegistry;

// What the Murn list, dashboard, creation, report and memory screens work with; each may be null
// (the screens then show an empty or hidden part, never an error).
struct MurnPageServices {
    std::shared_ptr<MurnStore> murns;
    std::shared_ptr<MurnRepository> repository;
    std::shared_ptr<MurnAssetStore> assets;
    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<AutoDreamStore> dream;
    std::shared_ptr<SkillRegistry> skills;
    std::shared_ptr<MurnSettingsDialog> settings;
    std::shared_ptr<MurnCloudApi> cloud;
    std::shared_ptr<models::ItemStore> items;
    std::shared_ptr<framework::AuthStore> auth;
    // For the skill browser page the dashboard opens.
    HubServices hub;
};

}  // namespace quintarel
