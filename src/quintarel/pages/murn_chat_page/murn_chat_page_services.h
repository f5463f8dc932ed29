#pragma once

#include <memory>

#include "velmora/widgets/chat_panel/chat_panel_services.h"

namespace framework {
class AuthStore;
}

namespace velmora {
class ResourceRegistry;
class SandboxManager;
class SessionStore;
}  // namespace velmora

namespace quintarel {

class ExtendedWorkspaceStore;
class MurnDirectoryService;
class MurnFileDetailPanelFactory;
class MurnSedimentationService;
class MurnSettingsDialog;
class MurnStore;
class SharedKnowledgeService;
class MurnWorkspaceBrowserPanelFactory;
class SkillRegistry;
class WorkspacePickerPanel;

// What the Murn chat page works with. The first four are required; each of the others may be
// null, and the page then leaves its part out (no deposits, no server sessions, no extended
// workspaces, no registry sync, no shared knowledge or skill index in the prompt, no workspace
// picker, no settings button, the read-only fallback browser or file viewer); the chat's services
// go to its chat panel.
struct MurnChatPageServices {
    std::shared_ptr<MurnStore> murns;
    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    std::shared_ptr<framework::AuthStore> auth;
    std::shared_ptr<MurnSedimentationService> sedimentation;
    std::shared_ptr<velmora::SessionStore> sessions;
    std::shared_ptr<ExtendedWorkspaceStore> extendedWorkspaces;
    std::shared_ptr<velmora::ResourceRegistry> resources;
    std::shared_ptr<SharedKnowledgeService> sharedKnowledge;
    std::shared_ptr<SkillRegistry> skills;
    std::shared_ptr<WorkspacePickerPanel> workspacePicker;
    std::shared_ptr<MurnSettingsDialog> settings;
    std::shared_ptr<MurnWorkspaceBrowserPanelFactory> browserPanels;
    std::shared_ptr<MurnFileDetailPanelFactory> fileDetailPanels;
    velmora::ChatPanelServices chat;
};

}  // namespace quintarel
