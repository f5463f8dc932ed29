#pragma once

#include <QCoroTask>
#include <memory>

#include "models/murn/murn_profile.h"
#include "quintarel/services/murn_config_service.h"
#include "quintarel/widgets/setting/murn_config_form_state.h"

namespace framework {
class LanguageStore;
}

namespace quintarel {

class ExtendedWorkspaceStore;
class MurnSedimentationService;
class MurnStore;

// What the configuration page and the settings panel work with; each may be null except the
// Murn store (a screen without one shows "助理不存在").
struct MurnConfigServices {
    std::shared_ptr<MurnStore> store;
    std::shared_ptr<MurnConfigService> cloud;
    std::shared_ptr<ExtendedWorkspaceStore> workspaces;
    std::shared_ptr<MurnSedimentationService> sedimentation;
    std::shared_ptr<framework::LanguageStore> language;
};

// The page edits the Murn of its id and puts its copy into the store before the server calls;
// the panel edits the active Murn, also saves the product line and edition, and puts the
// server's profile into the store once the new document is built.
enum class MurnConfigFormMode { page, panel };

// Saves `state` for `profile`: the profile to the store and the server, then the server
// document merged over the stored one (read again with fetchConfig, so a failed read writes no
// document). Throws on the first failure; what was done before stays. UI thread.
QCoro::Task<MurnConfigSaveResult> saveMurnConfigForm(MurnConfigServices services,
                                                     MurnConfigFormMode mode,
                                                     models::MurnProfile profile,
                                                     MurnConfigFormState state);

}  // namespace quintarel
