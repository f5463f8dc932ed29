#include "quintarel/widgets/setting/murn_config_save.h"

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "framework/stores/language_store.h"
#include "framework/stores/language_type.h"
#include "quintarel/network/murn_cloud_api.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_store.h"

namespace quintarel {

namespace {

template <class T>
std::shared_ptr<T> registeredOrNull() {
    auto& locator = framework::getIt();
    return locator.isRegistered<T>() ? locator.get<T>() : nullptr;
}

void putIntoStore(MurnStore& store, qint64 shownId, const models::MurnProfile& profile) {
    if (store.findMurn(shownId)) store.upsertMurnProfile(profile);
}

}  // namespace

MurnConfigServices MurnConfigServices::fromLocator() {
    return {registeredOrNull<MurnStore>(), registeredOrNull<MurnCloudApi>(),
            registeredOrNull<ExtendedWorkspaceStore>(),
            registeredOrNull<MurnSedimentationService>(),
            registeredOrNull<framework::LanguageStore>()};
}

QCoro::Task<MurnConfigSaveResult> saveMurnConfigForm(MurnConfigServices services,
                                                     MurnConfigFormMode mode,
                                                     models::MurnProfile profile,
                                                     MurnConfigFormState state) {
    if (!services.cloud) throw framework::StateError(QStringLiteral("云端服务不可用"));
    models::MurnProfile updated = updatedProfile(profile, state);
    if (mode == MurnConfigFormMode::panel) {
        models::MurnProfile::Changes extras;
        extras.product = framework::Config::productLine;
        if (services.language)
            extras.language = framework::LanguageType::toType(services.language->code());
        updated = updated.copyWith(extras);
    }
    if (mode == MurnConfigFormMode::page && services.store)
        putIntoStore(*services.store, profile.id, updated);

    QCoro::Task<std::optional<models::MurnProfile>> savingProfile =
        services.cloud->saveProfile(updated);
    const std::optional<models::MurnProfile> stored = co_await std::move(savingProfile);
    const models::MurnProfile saved = stored.value_or(updated);

    QCoro::Task<std::optional<models::MurnConfigEntity>> fetching =
        services.cloud->fetchConfig(saved.id);
    const std::optional<models::MurnConfigEntity> record = co_await std::move(fetching);
    framework::Json storedDocument = framework::Json::object();
    if (record) {
        state.cloudConfigId = record->id;
        state.cloudConfigVersion = record->version;
        if (!record->configJson.isEmpty())
            storedDocument = framework::json::parse(record->configJson);
    }
    const framework::Json document =
        mergeConfigDocument(storedDocument, state, profile.config.preferredModel);

    if (mode == MurnConfigFormMode::panel && services.store)
        putIntoStore(*services.store, profile.id, saved);

    models::MurnConfigEntity entity;
    entity.id = state.cloudConfigId;
    entity.murnId = saved.id;
    entity.configJson = framework::json::dump(document);
    entity.version = state.cloudConfigVersion;
    entity.updatedAt = 0;
    QCoro::Task<std::optional<models::MurnConfigEntity>> savingConfig =
        services.cloud->saveConfig(entity);
    const std::optional<models::MurnConfigEntity> written = co_await std::move(savingConfig);
    MurnConfigSaveResult result{state.cloudConfigId, state.cloudConfigVersion};
    if (written) result = {written->id, written->version};
    co_return result;
}

}  // namespace quintarel
