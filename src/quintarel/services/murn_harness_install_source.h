#pragma once

#include <memory>

#include "velmora/widgets/debug/harness_install_panel.h"

namespace framework {
class ServiceLocator;
}

namespace quintarel {

class MurnStore;

// The harness panel's view of the personal-agent workspace: the Murn store's active Murn, and
// its install snapshot from a new harness sync service over the registered harness client, with
// the Murn's plugin, scenario and skill folders. The client, the directory service and the
// preferences are looked up when a snapshot is asked for. UI thread.
class MurnHarnessInstallSource : public velmora::HarnessInstallSource {
    Q_OBJECT
public:
    MurnHarnessInstallSource(std::shared_ptr<MurnStore> store, framework::ServiceLocator& locator,
                             QObject* parent = nullptr);

    std::optional<velmora::HarnessInstallMurn> activeMurn() const override;
    QCoro::Task<velmora::HarnessMurnInstallSnapshot> loadSnapshot(
        velmora::HarnessInstallMurn murn) override;

private:
    std::shared_ptr<MurnStore> _store;
    framework::ServiceLocator& _locator;
};

}  // namespace quintarel
