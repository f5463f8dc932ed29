#pragma once

#include <QCoroTask>

#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "models/research/user_session.h"

namespace models {

// Stored conversations; a failure goes through onError and is thrown again.
class SessionApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    static constexpr int kPageSize = 20;

    QCoro::Task<framework::PageResult<UserSession>> querySessionPage(qint64 userId, qint64 twinId,
                                                                     int current, int tableType);
};

}  // namespace models
