#include "framework/config/application.h"
#include "quintarel/widgets/fallback_file_detail_panel.h"
#include "quintarel/widgets/fallback_workspace_browser_panel.h"
#include "quintarel/widgets/murn_file_detail_panel.h"
#include "quintarel/widgets/murn_workspace_browser_panel.h"

namespace quintarel {

MurnWorkspaceBrowserPanel* MurnWorkspaceBrowserPanel::create(MurnWorkspaceBrowserInputs inputs,
                                                             QWidget* parent) {
    framework::ServiceLocator& locator = framework::Application::getIt();
    if (locator.isRegistered<MurnWorkspaceBrowserPanelFactory>())
        return locator.get<MurnWorkspaceBrowserPanelFactory>()->create(std::move(inputs), parent);
    return new FallbackWorkspaceBrowserPanel(std::move(inputs), parent);
}

MurnFileDetailPanel* MurnFileDetailPanel::create(MurnFileDetailOptions options, QWidget* parent) {
    framework::ServiceLocator& locator = framework::Application::getIt();
    if (locator.isRegistered<MurnFileDetailPanelFactory>())
        return locator.get<MurnFileDetailPanelFactory>()->create(std::move(options), parent);
    return new FallbackFileDetailPanel(std::move(options), parent);
}

}  // namespace quintarel
