#include "client/features/common/chat_panel_services_of.h"

#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"
#include "velmora/services/harness_store.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/widgets/debug/debug_info_dialog.h"
#include "velmora/widgets/parts/file_preview_opener.h"
#include "velmora/widgets/scenario_ui/scenario_ui_renderer.h"

namespace client {

velmora::ChatPanelServices chatPanelServicesOf(framework::ServiceLocator& locator) {
    return {.sandboxes = locator.getIfRegistered<velmora::SandboxManager>(),
            .providers = locator.getIfRegistered<velmora::ProviderStore>(),
            .harness = locator.getIfRegistered<velmora::HarnessStore>(),
            .compaction = locator.getIfRegistered<velmora::CompactStore>(),
            .debugDialog = locator.getIfRegistered<velmora::DebugInfoDialog>(),
            .auth = locator.getIfRegistered<framework::AuthStore>(),
            .scenarioRenderer = locator.getIfRegistered<velmora::IScenarioUiRenderer>(),
            .previewOpener = locator.getIfRegistered<velmora::FilePreviewOpener>()};
}

}  // namespace client
