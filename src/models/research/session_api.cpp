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

}  // namespace models
