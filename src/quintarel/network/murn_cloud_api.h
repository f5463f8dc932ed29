#pragma once

#include <QCoroTask>
#include <QList>
#include <memory>
#include <optional>

#include "models/murn/murn_activity.h"
#include "models/murn/murn_profile.h"
#include "models/murn/murn_server_records.h"

namespace models {
class MurnApi;
}

namespace quintarel {

// The personal-agent workspace's one client of the server's Murn records: each call forwards
// to MurnApi and gives what it gives, its failures unchanged (after MurnApi's error handler
// has reported them); queryConfig gives none for an unknown Murn and for any failure, fetchConfig
// none for an unknown Murn only. Each call holds the MurnApi until it ends. UI thread.
class MurnCloudApi {
public:
    explicit MurnCloudApi(std::shared_ptr<models::MurnApi> api);

    // Without a product MurnApi sends the configured product line.
    QCoro::Task<QList<models::MurnProfile>> queryProfiles(qint64 userId,
                                                          std::optional<qint64> product = {});
    QCoro::Task<std::optional<models::MurnProfile>> saveProfile(models::MurnProfile profile);
    QCoro::Task<std::optional<models::MurnConfigEntity>> queryConfig(qint64 murnId);
    // The configuration query whose failure reaches the caller.
    QCoro::Task<std::optional<models::MurnConfigEntity>> fetchConfig(qint64 murnId);
    QCoro::Task<std::optional<models::MurnConfigEntity>> saveConfig(
        models::MurnConfigEntity entity);
    QCoro::Task<QList<models::MurnMemoryEntity>> queryMemories(qint64 murnId);
    QCoro::Task<std::optional<models::MurnMemoryEntity>> saveMemory(
        models::MurnMemoryEntity entity);
    // `since` in milliseconds since the epoch.
    QCoro::Task<QList<models::MurnActivity>> queryActivities(qint64 murnId, qint64 since);
    QCoro::Task<std::optional<models::MurnActivity>> saveActivity(models::MurnActivity activity);

    // None when the call failed (reported by MurnApi) or the reply holds no result.
    QCoro::Task<std::optional<models::MurnDreamSyncPushResult>> pushDreamSync(
        models::MurnDreamSyncPushRequest request);
    QCoro::Task<std::optional<models::MurnDreamSyncPullResult>> pullDreamSync(
        models::MurnDreamSyncPullRequest request);

private:
    std::shared_ptr<models::MurnApi> _api;
};

}  // namespace quintarel
