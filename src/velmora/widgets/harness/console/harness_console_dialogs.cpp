#include "velmora/widgets/harness/console/harness_console_dialogs.h"

#include "velmora/widgets/harness/preflight/preflight_dialog.h"
#include "velmora/widgets/harness/suite/suite_import_dialog.h"

namespace velmora {

HarnessConsoleDialogs::HarnessConsoleDialogs(std::shared_ptr<framework::FilePicker> picker,
                                             std::shared_ptr<ResourceRegistry> registry)
    : _picker(std::move(picker)), _registry(std::move(registry)) {}

QCoro::Task<> HarnessConsoleDialogs::showPreflightDialog(
    QWidget* context, std::shared_ptr<models::HarnessApi> api, int languageType, QString layer,
    int product, QObject* packageRegistryState, HarnessLoadedPackages packages,
    std::function<HarnessLoadedPackages()> loadedPackages) {
    PreflightDialogState::Inputs inputs;
    inputs.product = product;
    inputs.layer = std::move(layer);
    inputs.languageType = languageType;
    inputs.packages = std::move(packages);
    inputs.registryState = packageRegistryState;
    inputs.api = std::move(api);
    inputs.reloadPackages = std::move(loadedPackages);
    auto shown = velmora::showPreflightDialog(context, std::move(inputs));
    co_await std::move(shown);
}

QCoro::Task<> HarnessConsoleDialogs::showSuiteImportDialog(QWidget* context,
                                                           std::shared_ptr<models::HarnessApi> api,
                                                           QString layer, int product) {
    auto shown = suite_import::showSuiteImportDialog(
        context, suite_import::SuiteImportDialogServices{std::move(api), _picker, _registry},
        std::move(layer), product);
    co_await std::move(shown);
}

}  // namespace velmora
