#pragma once

#include <QCoroTask>
#include <QList>
#include <optional>

#include "framework/data/network/http/base_api.h"
#include "models/murn/murn_activity.h"
#include "models/murn/murn_profile.h"
#include "models/murn/murn_server_records.h"

namespace models {

// The client of the server's Murn records. A save gives none when the reply's data is not a
// map, a list query an empty list when it is not a list (both logged as warnings). Failures go
// through onError and reach the caller, except: queryMurnConfig gives none on any failure
// (logged as a warning, no onError), and the two dream calls give none after onError.
class MurnApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<std::optional<MurnConfigEntity>> saveMurnConfig(MurnConfigEntity entity);
    QCoro::Task<std::optional<MurnConfigEntity>> queryMurnConfig(qint64 murnId);
    // The same query for callers that must tell a failure from a missing record: a failure goes
    // through onError and reaches the caller.
    QCoro::Task<std::optional<MurnConfigEntity>> fetchMurnConfig(qint64 murnId);
    QCoro::Task<std::optional<MurnProfile>> saveMurnProfile(MurnProfile profile);
    // The product line defaults to the configured one.
    QCoro::Task<QList<MurnProfile>> queryMurnProfileList(qint64 userId,
                                                         std::optional<qint64> product = {});
    QCoro::Task<std::optional<MurnMemoryEntity>> saveMurnMemory(MurnMemoryEntity entity);
    QCoro::Task<QList<MurnMemoryEntity>> queryMurnMemoryList(qint64 murnId);
    QCoro::Task<std::optional<MurnActivity>> saveMurnActivity(MurnActivity activity);
    QCoro::Task<QList<MurnActivity>> queryMurnActivityList(qint64 murnId, qint64 sinceTs);
    QCoro::Task<std::optional<MurnDreamSyncPushResult>> pushMurnDreamSync(
        MurnDreamSyncPushRequest request);
    QCoro::Task<std::optional<MurnDreamSyncPullResult>> pullMurnDreamSync(
        MurnDreamSyncPullRequest request);

private:
    QCoro::Task<std::optional<MurnConfigEntity>> requestMurnConfig(qint64 murnId);
};

}  // namespace models
