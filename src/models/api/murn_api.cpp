#include "models/api/murn_api.h"

#include <QUrlQuery>

#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/endpoints.h"
#include "models/models_logging.h"
#include "models/murn/murn_server_forms.h"

namespace models {

using framework::Endpoints;
using framework::Json;

namespace {

QString withMurnId(const QString& path, qint64 murnId) {
    return path + u'/' + QString::number(murnId);
}

// The data as a map, or none with a warning naming the endpoint.
std::optional<Json> murnEntityData(const Json& data, const char* endpoint) {
    if (data.is_object()) return data;
    qCWarning(lcMurn) << "Murn reply data is not an object:" << endpoint;
    return std::nullopt;
}

template <class T, class Read>
QList<T> murnListData(const Json& data, Read read) {
    QList<T> out;
    if (!data.is_array()) return out;
    for (const Json& e : data) {
        if (e.is_object()) out.append(read(e));
    }
    return out;
}

}  // namespace

QCoro::Task<std::optional<MurnConfigEntity>> MurnApi::saveMurnConfig(MurnConfigEntity entity) {
    try {
        const Json reply = co_await dioClient().post(Endpoints::saveMurnConfig(), entity.toJson());
        const auto data = murnEntityData(dataOf(reply), "saveMurnConfig");
        co_return data ? std::optional(MurnConfigEntity::fromJson(*data)) : std::nullopt;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<MurnConfigEntity>> MurnApi::requestMurnConfig(qint64 murnId) {
    const Json reply = co_await dioClient().get(withMurnId(Endpoints::queryMurnConfig(), murnId));
    const Json& data = dataOf(reply);
    if (data.is_object()) co_return MurnConfigEntity::fromJson(data);
    co_return std::nullopt;
}

QCoro::Task<std::optional<MurnConfigEntity>> MurnApi::queryMurnConfig(qint64 murnId) {
    try {
        QCoro::Task<std::optional<MurnConfigEntity>> request = requestMurnConfig(murnId);
        co_return co_await std::move(request);
    } catch (...) {
        // Offline and "no configuration" look alike to the caller; the cause goes to the log.
        qCWarning(lcMurn).noquote() << "queryMurnConfig failed for Murn" << murnId << ":"
                                    << framework::errorText(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<MurnConfigEntity>> MurnApi::fetchMurnConfig(qint64 murnId) {
    bool missing = false;
    try {
        QCoro::Task<std::optional<MurnConfigEntity>> request = requestMurnConfig(murnId);
        co_return co_await std::move(request);
    } catch (const framework::DriskDioException& e) {
        // The envelope's null data is the server's "no configuration", not a failure.
        missing = e.type() == framework::DioExceptionType::unknown &&
                  e.message() == QStringLiteral("data is null");
        if (!missing) {
            onError(std::current_exception());
            throw;
        }
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<MurnProfile>> MurnApi::saveMurnProfile(MurnProfile profile) {
    try {
        const Json reply =
            co_await dioClient().post(Endpoints::saveMurnProfile(), murnProfileToServer(profile));
        const auto data = murnEntityData(dataOf(reply), "saveMurnProfile");
        co_return data ? std::optional(murnProfileFromServer(*data)) : std::nullopt;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<MurnProfile>> MurnApi::queryMurnProfileList(qint64 userId,
                                                              std::optional<qint64> product) {
    try {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("userId"), QString::number(userId));
        query.addQueryItem(QStringLiteral("product"),
                           QString::number(product.value_or(framework::Config::productLine)));
        const Json reply = co_await dioClient().get(Endpoints::queryMurnProfileList(), query);
        co_return murnListData<MurnProfile>(dataOf(reply), &murnProfileFromServer);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<MurnMemoryEntity>> MurnApi::saveMurnMemory(MurnMemoryEntity entity) {
    try {
        const Json reply = co_await dioClient().post(Endpoints::saveMurnMemory(), entity.toJson());
        const auto data = murnEntityData(dataOf(reply), "saveMurnMemory");
        co_return data ? std::optional(MurnMemoryEntity::fromJson(*data)) : std::nullopt;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<MurnMemoryEntity>> MurnApi::queryMurnMemoryList(qint64 murnId) {
    try {
        const Json reply =
            co_await dioClient().get(withMurnId(Endpoints::queryMurnMemoryList(), murnId));
        co_return murnListData<MurnMemoryEntity>(dataOf(reply), &MurnMemoryEntity::fromJson);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<MurnActivity>> MurnApi::saveMurnActivity(MurnActivity activity) {
    try {
        const Json reply = co_await dioClient().post(Endpoints::saveMurnActivity(),
                                                     murnActivityToServer(activity));
        const auto data = murnEntityData(dataOf(reply), "saveMurnActivity");
        co_return data ? std::optional(murnActivityFromServer(*data)) : std::nullopt;
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QList<MurnActivity>> MurnApi::queryMurnActivityList(qint64 murnId, qint64 sinceTs) {
    try {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("sinceTs"), QString::number(sinceTs));
        const Json reply =
            co_await dioClient().get(withMurnId(Endpoints::queryMurnActivityList(), murnId), query);
        co_return murnListData<MurnActivity>(dataOf(reply), &murnActivityFromServer);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<MurnDreamSyncPushResult>> MurnApi::pushMurnDreamSync(
    MurnDreamSyncPushRequest request) {
    try {
        const Json reply =
            co_await dioClient().post(Endpoints::pushMurnDreamSync(), request.toJson());
        const Json& data = dataOf(reply);
        if (data.is_number_integer()) co_return MurnDreamSyncPushResult{data.get<qint64>(), 0};
        if (data.is_boolean()) {
            co_return MurnDreamSyncPushResult{data.get<bool>() ? request.runs.size() : 0, 0};
        }
        if (data.is_object()) co_return MurnDreamSyncPushResult::fromJson(data);
        qCWarning(lcMurn) << "Murn reply data is not a result: pushMurnDreamSync";
    } catch (...) {
        onError(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<MurnDreamSyncPullResult>> MurnApi::pullMurnDreamSync(
    MurnDreamSyncPullRequest request) {
    try {
        const Json reply =
            co_await dioClient().post(Endpoints::pullMurnDreamSync(), request.toJson());
        const Json& data = dataOf(reply);
        if (data.is_array()) {
            co_return MurnDreamSyncPullResult{
                murnListData<MurnDreamSyncRunEntity>(data, &MurnDreamSyncRunEntity::fromJson), 0};
        }
        if (data.is_object()) co_return MurnDreamSyncPullResult::fromJson(data);
        qCWarning(lcMurn) << "Murn reply data is not a result: pullMurnDreamSync";
    } catch (...) {
        onError(std::current_exception());
    }
    co_return std::nullopt;
}

}  // namespace models
