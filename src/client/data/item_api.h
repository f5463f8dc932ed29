#pragma once

#include <QCoroTask>
#include <QList>
#include <optional>

#include "framework/data/network/http/base_api.h"
#include "framework/models/upload/aliyun_oss_credentials.h"
#include "models/item/simple_config.h"

namespace client {

// The item service as the research screens need it. Every failure goes through onError and is
// thrown again. Keeps nothing it reads: the storage credentials go to the caller only. UI
// thread.
class ItemApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The navigation resources of one kind (11 rated by subjects, 12 by researchers).
    QCoro::Task<QList<models::SimpleConfig>> queryNavSimpleList(qint64 kind);
    // Temporary upload credentials; "data" is itself a JSON text of an object. None for a null
    // "data" past the HTTP layer; a text that is not a JSON object fails.
    QCoro::Task<std::optional<framework::AliyunOssCredentials>> getOssToken();
};

}  // namespace client
