#include "quintarel/network/murn_cloud_api.h"

#include "models/api/murn_api.h"

namespace quintarel {

MurnCloudApi::MurnCloudApi(std::shared_ptr<models::MurnApi> api) : _api(std::move(api)) {}

QCoro::Task<QList<models::MurnProfile>> MurnCloudApi::queryProfiles(qint64 userId,
                                                                    std::optional<qint64> product) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<QList<models::MurnProfile>> call = api->queryMurnProfileList(userId, product);
    QList<models::MurnProfile> profiles = co_await std::move(call);
    co_return profiles;
}

QCoro::Task<std::optional<models::MurnProfile>> MurnCloudApi::saveProfile(
    models::MurnProfile profile) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnProfile>> call = api->saveMurnProfile(std::move(profile));
    std::optional<models::MurnProfile> saved = co_await std::move(call);
    co_return saved;
}

QCoro::Task<std::optional<models::MurnConfigEntity>> MurnCloudApi::queryConfig(qint64 murnId) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnConfigEntity>> call = api->queryMurnConfig(murnId);
    std::optional<models::MurnConfigEntity> config = co_await std::move(call);
    co_return config;
}

QCoro::Task<std::optional<models::MurnConfigEntity>> MurnCloudApi::fetchConfig(qint64 murnId) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnConfigEntity>> call = api->fetchMurnConfig(murnId);
    std::optional<models::MurnConfigEntity> config = co_await std::move(call);
    co_return config;
}

QCoro::Task<std::optional<models::MurnConfigEntity>> MurnCloudApi::saveConfig(
    models::MurnConfigEntity entity) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnConfigEntity>> call =
        api->saveMurnConfig(std::move(entity));
    std::optional<models::MurnConfigEntity> saved = co_await std::move(call);
    co_return saved;
}

QCoro::Task<QList<models::MurnMemoryEntity>> MurnCloudApi::queryMemories(qint64 murnId) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<QList<models::MurnMemoryEntity>> call = api->queryMurnMemoryList(murnId);
    QList<models::MurnMemoryEntity> memories = co_await std::move(call);
    co_return memories;
}

QCoro::Task<std::optional<models::MurnMemoryEntity>> MurnCloudApi::saveMemory(
    models::MurnMemoryEntity entity) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnMemoryEntity>> call =
        api->saveMurnMemory(std::move(entity));
    std::optional<models::MurnMemoryEntity> saved = co_await std::move(call);
    co_return saved;
}

QCoro::Task<QList<models::MurnActivity>> MurnCloudApi::queryActivities(qint64 murnId,
                                                                       qint64 since) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<QList<models::MurnActivity>> call = api->queryMurnActivityList(murnId, since);
    QList<models::MurnActivity> activities = co_await std::move(call);
    co_return activities;
}

QCoro::Task<std::optional<models::MurnActivity>> MurnCloudApi::saveActivity(
    models::MurnActivity activity) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnActivity>> call =
        api->saveMurnActivity(std::move(activity));
    std::optional<models::MurnActivity> saved = co_await std::move(call);
    co_return saved;
}

QCoro::Task<std::optional<models::MurnDreamSyncPushResult>> MurnCloudApi::pushDreamSync(
    models::MurnDreamSyncPushRequest request) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnDreamSyncPushResult>> call =
        api->pushMurnDreamSync(std::move(request));
    std::optional<models::MurnDreamSyncPushResult> result = co_await std::move(call);
    co_return result;
}

QCoro::Task<std::optional<models::MurnDreamSyncPullResult>> MurnCloudApi::pullDreamSync(
    models::MurnDreamSyncPullRequest request) {
    const std::shared_ptr<models::MurnApi> api = _api;
    QCoro::Task<std::optional<models::MurnDreamSyncPullResult>> call =
        api->pullMurnDreamSync(std::move(request));
    std::optional<models::MurnDreamSyncPullResult> result = co_await std::move(call);
    co_return result;
}

}  // namespace quintarel
