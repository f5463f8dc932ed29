#include "client/features/murn/murn_chat_routes.h"

#include "client/features/common/chat_panel_services_of.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"
#include "quintarel/widgets/workspace/workspace_picker_panel.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/session_store.h"

namespace client {

namespace {

quintarel::MurnChatPageServices murnChatPageServices() {
    framework::ServiceLocator& locator = framework::getIt();
    return {.murns = locator.get<quintarel::MurnStore>(),
            .directory = locator.get<quintarel::MurnDirectoryService>(),
            .sandboxes = locator.get<velmora::SandboxManager>(),
            .auth = locator.get<framework::AuthStore>(),
            .sedimentation = locator.getIfRegistered<quintarel::MurnSedimentationService>(),
            .sessions = locator.getIfRegistered<velmora::SessionStore>(),
            .extendedWorkspaces = locator.getIfRegistered<quintarel::ExtendedWorkspaceStore>(),
            .resources = locator.getIfRegistered<velmora::ResourceRegistry>(),
            .sharedKnowledge = locator.getIfRegistered<quintarel::SharedKnowledgeService>(),
            .skills = locator.getIfRegistered<quintarel::SkillRegistry>(),
            .workspacePicker = locator.getIfRegistered<quintarel::WorkspacePickerPanel>(),
            .settings = locator.getIfRegistered<quintarel::MurnSettingsDialog>(),
            .browserPanels = locator.getIfRegistered<quintarel::MurnWorkspaceBrowserPanelFactory>(),
            .fileDetailPanels = locator.getIfRegistered<quintarel::MurnFileDetailPanelFactory>(),
            .chat = chatPanelServicesOf(locator)};
}

}  // namespace

void registerMurnChatRoutes(RouteTable& table) {
    framework::Route chat;
    chat.path = QStringLiteral("/murns/:murnId/chat");
    chat.navBar = framework::NavBar::hidden;
    chat.builder = [](const framework::RouteState& state) -> QWidget* {
        if (framework::getIt().isRegistered<framework::AppStore>()) {
            framework::getIt().get<framework::AppStore>()->setShowNavBar(false);
        }
        std::optional<quintarel::MurnChatLaunchArgs> args;
        if (state.extra.metaType() == QMetaType::fromType<quintarel::MurnChatLaunchArgs>()) {
            args = state.extra.value<quintarel::MurnChatLaunchArgs>();
        }
        return new quintarel::MurnChatPage(state.pathParameter(QStringLiteral("murnId")),
                                           std::move(args), murnChatPageServices());
    };
    table.shellRoutes.push_back(std::move(chat));
}

}  // namespace client
