#include "quintarel/services/murn_harness_install_source.h"

#include "framework/core/errors.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/service_locator.h"
#include "models/api/harness_api.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/stores/murn_store.h"
#include "velmora/services/harness_sync_service.h"

namespace quintarel {

MurnHarnessInstallSource::MurnHarnessInstallSource(std::shared_ptr<MurnStore> store,
                                                   framework::ServiceLocator& locator,
                                                   QObject* parent)
    : velmora::HarnessInstallSource(parent), _store(std::move(store)), _locator(locator) {
    connect(_store.get(), &MurnStore::activeMurnChanged, this,
            &HarnessInstallSource::activeMurnChanged);
}

std::optional<velmora::HarnessInstallMurn> MurnHarnessInstallSource::activeMurn() const {
    const std::optional<models::MurnProfile> murn = _store->activeMurn();
    if (!murn) return std::nullopt;
    return velmora::HarnessInstallMurn{murn->id, murn->name, murn->dir, murn->language};
}

QCoro::Task<velmora::HarnessMurnInstallSnapshot> MurnHarnessInstallSource::loadSnapshot(
    velmora::HarnessInstallMurn murn) {
    if (!_locator.isRegistered<models::HarnessApi>())
        throw framework::StateError(QStringLiteral("HarnessApi 未注册"));
    if (!_locator.isRegistered<MurnDirectoryService>())
        throw framework::StateError(QStringLiteral("MurnDirectoryService 未注册"));
    const std::shared_ptr<MurnDirectoryService> directories = _locator.get<MurnDirectoryService>();
    if (!_locator.isRegistered<framework::SharedPreferenceHelper>())
        throw framework::StateError(QStringLiteral("SharedPreferenceHelper 未注册"));
    velmora::HarnessSyncService sync(_locator.get<models::HarnessApi>(),
                                     _locator.get<framework::SharedPreferenceHelper>());
    QString plugins, scenarios, skills;
    try {
        plugins = directories->murnPluginsRoot(murn.dirName);
        scenarios = directories->murnScenariosRoot(murn.dirName);
        skills = directories->murnZoneDir(murn.dirName, QStringLiteral("skills"));
    } catch (const std::invalid_argument& e) {
        // An unsafe directory name is the load's failure.
        throw framework::StateError(QString::fromUtf8(e.what()));
    }
    auto inspecting =
        sync.inspectMurnInstallState(murn.dirName, plugins, scenarios, skills, int(murn.language));
    co_return co_await std::move(inspecting);
}

}  // namespace quintarel
