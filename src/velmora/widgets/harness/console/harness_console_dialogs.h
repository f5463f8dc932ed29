#pragma once

#include <memory>

#include "velmora/widgets/harness/harness_admin_dialogs.h"

namespace framework {
class FilePicker;
}

namespace velmora {

class ResourceRegistry;

// The console's two dialogs: the installation preflight and the suite import wizard. `registry`
// may be null (the import then registers nothing locally). UI thread.
class HarnessConsoleDialogs : public HarnessAdminDialogs {
public:
    HarnessConsoleDialogs(std::shared_ptr<framework::FilePicker> picker,
                          std::shared_ptr<ResourceRegistry> registry);

    QCoro::Task<> showPreflightDialog(
        QWidget* context, std::shared_ptr<models::HarnessApi> api, int languageType, QString layer,
        int product, QObject* packageRegistryState, HarnessLoadedPackages packages,
        std::function<HarnessLoadedPackages()> loadedPackages) override;
    QCoro::Task<> showSuiteImportDialog(QWidget* context, std::shared_ptr<models::HarnessApi> api,
                                        QString layer, int product) override;

private:
    std::shared_ptr<framework::FilePicker> _picker;
    std::shared_ptr<ResourceRegistry> _registry;
};

}  // namespace velmora
