#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "models/harness/harness_package_records.h"

class QObject;
class QWidget;

namespace models {
class HarnessApi;
}

namespace velmora {

// The plugin and skill packages the console has loaded at one moment.
struct HarnessLoadedPackages {
    QList<models::HarnessPluginPackage> plugins;
    QList<models::HarnessSkillPackage> skills;
};

// The installation preflight and the suite import, which the console opens and another part
// of the system provides; found in the service locator.
class HarnessAdminDialogs {
public:
    virtual ~HarnessAdminDialogs() = default;

    // Completes when the preflight closes. `packageRegistryState` reaches the package tab's
    // state (null while it has none); `loadedPackages` answers the lists loaded when called.
    virtual QCoro::Task<> showPreflightDialog(
        QWidget* context, std::shared_ptr<models::HarnessApi> api, int languageType, QString layer,
        int product, QObject* packageRegistryState, HarnessLoadedPackages packages,
        std::function<HarnessLoadedPackages()> loadedPackages) = 0;
    // Completes when the suite import wizard closes; tapping outside does not close it.
    virtual QCoro::Task<> showSuiteImportDialog(QWidget* context,
                                                std::shared_ptr<models::HarnessApi> api,
                                                QString layer, int product) = 0;
};

}  // namespace velmora
