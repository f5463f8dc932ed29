#pragma once

#include <QCoroTask>
#include <optional>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/research/user_session.h"

namespace models {

// Stored conversations. The page query reports a failure through onError and throws it again;
// the fetch and the deletion report it and answer none or false instead.
class SessionApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    static constexpr int kPageSize = 20;

    QCoro::Task<framework::PageResult<UserSession>> querySessionPage(qint64 userId, qint64 twinId,
                                                                     int current, int tableType);
    // None when the reply's data is null.
    QCoro::Task<std::optional<UserSession>> querySessionById(qint64 id);
    // True only when the reply's top-level "success" is true.
    QCoro::Task<bool> deleteSessionById(qint64 id);
};

}  // namespace models
