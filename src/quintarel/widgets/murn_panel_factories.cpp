#include "quintarel/widgets/murn_panel_factories.h"

#include "framework/platform/file_picker.h"
#include "framework/platform/service_locator.h"
#include "quintarel/widgets/fallback_file_detail_panel.h"
#include "quintarel/widgets/fallback_workspace_browser_panel.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"
#include "quintarel/widgets/file/murn_file_detail_panel_state.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel_state.h"
#include "quintarel/widgets/workspace/workspace_picker_sheet.h"

namespace quintarel {

namespace {

class StateWorkspaceBrowserPanelFactory : public MurnWorkspaceBrowserPanelFactory {
public:
    explicit StateWorkspaceBrowserPanelFactory(std::shared_ptr<framework::FilePicker> picker)
        : _picker(std::move(picker)) {}

    MurnWorkspaceBrowserPanel* create(MurnWorkspaceBrowserInputs inputs, QWidget* parent) override {
        return new MurnWorkspaceBrowserPanelState(std::move(inputs), _picker, parent);
    }

private:
    std::shared_ptr<framework::FilePicker> _picker;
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

MurnWorkspaceBrowserPanel* MurnWorkspaceBrowserPanel::create(
    MurnWorkspaceBrowserPanelFactory* factory, MurnWorkspaceBrowserInputs inputs, QWidget* parent) {
    if (factory) return factory->create(std::move(inputs), parent);
    return new FallbackWorkspaceBrowserPanel(std::move(inputs), parent);
}

MurnFileDetailPanel* MurnFileDetailPanel::create(MurnFileDetailPanelFactory* factory,
                                                 MurnFileDetailOptions options, QWidget* parent) {
    if (factory) return factory->create(std::move(options), parent);
    return new FallbackFileDetailPanel(std::move(options), parent);
}

void registerMurnPanelFactories(framework::ServiceLocator& locator) {
    // The folder dialogs of the browser's mount and of the picker's add dialog.
    const auto folders = locator.getIfRegistered<framework::FilePicker>();
    registerMurnPanel<MurnWorkspaceBrowserPanelFactory>(
        locator, std::make_shared<StateWorkspaceBrowserPanelFactory>(folders));
    registerMurnPanel<MurnFileDetailPanelFactory>(locator,
                                                  std::make_shared<StateFileDetailPanelFactory>());
    registerMurnPanel<WorkspacePickerPanel>(locator,
                                            std::make_shared<BottomSheetWorkspacePicker>(folders));
}

}  // namespace quintarel
