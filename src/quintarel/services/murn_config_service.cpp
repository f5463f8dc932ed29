#include "quintarel/services/murn_config_service.h"

#include <utility>

#include "quintarel/network/murn_cloud_api.h"

namespace quintarel {

MurnConfigService::MurnConfigService(std::shared_ptr<MurnCloudApi> cloud)
    : _cloud(std::move(cloud)) {}

QCoro::Task<std::optional<models::MurnConfigEntity>> MurnConfigService::load(qint64 murnId) {
    const std::shared_ptr<MurnCloudApi> cloud = _cloud;
    QCoro::Task<std::optional<models::MurnConfigEntity>> fetch = cloud->fetchConfig(murnId);
    co_return co_await std::move(fetch);
}

QCoro::Task<MurnConfigSaveResult> MurnConfigService::save(
    models::MurnProfile profile, MurnConfigSaveResult known,
    std::function<framework::Json(const framework::Json& stored)> document,
    std::function<void(const models::MurnProfile& saved)> profileSaved) {
    const std::shared_ptr<MurnCloudApi> cloud = _cloud;
    QCoro::Task<std::optional<models::MurnProfile>> savingProfile = cloud->saveProfile(profile);
    const std::optional<models::MurnProfile> stored = co_await std::move(savingProfile);
    const models::MurnProfile saved = stored.value_or(profile);

    QCoro::Task<std::optional<models::MurnConfigEntity>> fetching = cloud->fetchConfig(saved.id);
    const std::optional<models::MurnConfigEntity> record = co_await std::move(fetching);
    framework::Json storedDocument = framework::Json::object();
    if (record) {
        known = {record->id, record->version};
        if (!record->configJson.isEmpty())
            storedDocument = framework::json::parse(record->configJson);
    }
    const framework::Json merged = document(storedDocument);
    profileSaved(saved);

    models::MurnConfigEntity entity;
    entity.id = known.configId;
    entity.murnId = saved.id;
    entity.configJson = framework::json::dump(merged);
    entity.version = known.configVersion;
    entity.updatedAt = 0;
    QCoro::Task<std::optional<models::MurnConfigEntity>> savingConfig = cloud->saveConfig(entity);
    const std::optional<models::MurnConfigEntity> written = co_await std::move(savingConfig);
    if (written) co_return MurnConfigSaveResult{written->id, written->version};
    co_return known;
}

}  // namespace quintarel
