#include "quintarel/widgets/murn_panel_factories.h"

#include "framework/config/application.h"
#include "framework/platform/file_picker.h"
#include "quintarel/widgets/fallback_file_detail_panel.h"
#include "quintarel/widgets/fallback_workspace_browser_panel.h"
#include "quintarel/widgets/file/murn_file_detail_panel_state.h"
#include "quintarel/widgets/murn_file_detail_panel.h"
#include "quintarel/widgets/murn_workspace_browser_panel.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel_state.h"
#include "quintarel/widgets/workspace/workspace_picker_sheet.h"

namespace quintarel {

namespace {

class StateWorkspaceBrowserPanelFactory : public MurnWorkspaceBrowserPanelFactory {
public:
    MurnWorkspaceBrowserPanel* create(MurnWorkspaceBrowserInputs inputs, QWidget* parent) override {
        framework::ServiceLocator& locator = framework::Application::getIt();
        std::shared_ptr<framework::FilePicker> picker;
        if (locator.isRegistered<framework::FilePicker>())
            picker = locator.get<framework::FilePicker>();
        return new MurnWorkspaceBrowserPanelState(std::move(inputs), std::move(picker), parent);
    }
};

class StateFileDetailPanelFactory : public MurnFileDetailPanelFactory {
public:
    MurnFileDetailPanel* create(MurnFileDetailOptions options, QWidget* parent) override {
        return new MurnFileDetailPanelState(std::move(options), parent);
    }
};

template <class T>
void registerMurnPanel(framework::ServiceLocator& locator, std::shared_ptr<T> instance) {
    if (!locator.isRegistered<T>()) locator.registerSingleton<T>(std::move(instance));
}

}  // namespace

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

void registerMurnPanelFactories(framework::ServiceLocator& locator) {
    registerMurnPanel<MurnWorkspaceBrowserPanelFactory>(
        locator, std::make_shared<StateWorkspaceBrowserPanelFactory>());
    registerMurnPanel<MurnFileDetailPanelFactory>(locator,
                                                  std::make_shared<StateFileDetailPanelFactory>());
    registerMurnPanel<WorkspacePickerPanel>(locator,
                                            std::make_shared<BottomSheetWorkspacePicker>());
}

}  // namespace quintarel
