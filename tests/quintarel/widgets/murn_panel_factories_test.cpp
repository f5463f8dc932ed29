#include "quintarel/widgets/murn_panel_factories.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/platform/service_locator.h"
#include "quintarel/widgets/file/murn_file_detail_panel.h"
#include "quintarel/widgets/file/murn_file_detail_panel_state.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel.h"
#include "quintarel/widgets/workspace/murn_workspace_browser_panel_state.h"
#include "quintarel/widgets/workspace/workspace_picker_sheet.h"

namespace quintarel {
namespace {

class KeptPicker : public WorkspacePickerPanel {
public:
    void show(QWidget*, std::shared_ptr<ExtendedWorkspaceStore>, std::optional<QString>,
              WorkspacePickerActions) override {}
};

TEST(MurnPanelFactoriesTest, TheRealPanelsReplaceTheFallbacksAndKeepWhatIsRegistered) {
    framework::ServiceLocator locator;
    auto kept = std::make_shared<KeptPicker>();
    locator.registerSingleton<WorkspacePickerPanel>(kept);
    registerMurnPanelFactories(locator);
    EXPECT_EQ(locator.get<WorkspacePickerPanel>(), kept);

    QTemporaryDir dir;
    std::unique_ptr<MurnWorkspaceBrowserPanel> browser(
        locator.get<MurnWorkspaceBrowserPanelFactory>()->create({.workspaceFolder = dir.path()},
                                                                nullptr));
    EXPECT_NE(dynamic_cast<MurnWorkspaceBrowserPanelState*>(browser.get()), nullptr);
    std::unique_ptr<MurnFileDetailPanel> detail(
        locator.get<MurnFileDetailPanelFactory>()->create({}, nullptr));
    EXPECT_NE(dynamic_cast<MurnFileDetailPanelState*>(detail.get()), nullptr);

    framework::ServiceLocator fresh;
    registerMurnPanelFactories(fresh);
    EXPECT_NE(dynamic_cast<BottomSheetWorkspacePicker*>(fresh.get<WorkspacePickerPanel>().get()),
              nullptr);
}

}  // namespace
}  // namespace quintarel
