#pragma once

#include <memory>

namespace framework {
class PreferenceStore;
}

namespace quintarel {

class MurnPluginHubStore;
class MurnSkillHubStore;
class MurnStore;
class SkillRegistry;
class SkillRepository;

// What the hub's screens work with; each may be null (the screens then show a notice or leave
// the part out).
struct HubServices {
    std::shared_ptr<MurnSkillHubStore> skills;
    std::shared_ptr<MurnPluginHubStore> plugins;
    std::shared_ptr<MurnStore> murns;
    std::shared_ptr<SkillRepository> repository;
    std::shared_ptr<SkillRegistry> registry;
    std::shared_ptr<framework::PreferenceStore> preferences;
};

}  // namespace quintarel
