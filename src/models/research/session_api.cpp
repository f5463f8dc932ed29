#include "models/research/session_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<framework::PageResult<UserSession>> SessionApi::querySessionPage(qint64 userId,
                                                                             qint64 twinId,
                                                                             int current,
                                                                             int tableType) {
    try {
        const framework::Json body{{"userId", userId},       {"twinId", twinId},
                                   {"tableType", tableType}, {"current", current},
                                   {"size", kPageSize},      {"keyId", 0}};
        const framework::Json reply =
            co_await dioClient().post(framework::Endpoints::queryUserSessionPage(), body);
        co_return framework::PageResult<UserSession>::fromJson(dataOf(reply),
                                                               &UserSession::fromJson);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<std::optional<UserSession>> SessionApi::querySessionById(qint64 id) {
    try {
        const framework::Json reply = co_await dioClient().get(
            framework::Endpoints::queryUserSession() + u'/' + QString::number(id));
        const framework::Json& data = dataOf(reply);
        if (data.is_null()) co_return std::nullopt;
        co_return UserSession::fromJson(data);
    } catch (...) {
        onError(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SessionApi::deleteSessionById(qint64 id) {
    try {
        const framework::Json reply = co_await dioClient().get(
            framework::Endpoints::deleteUserSession() + u'/' + QString::number(id));
        framework::json::expectObject(reply, "reply");
        co_return framework::json::optBool(reply, "success").value_or(false);
    } catch (...) {
        onError(std::current_exception());
    }
    co_return false;
}

}  // namespace models
