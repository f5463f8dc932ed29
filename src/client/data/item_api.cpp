#include "client/data/item_api.h"

#include "client/data/api_decoding.h"
#include "framework/data/network/endpoints.h"

namespace client {

using framework::Json;

QCoro::Task<QList<models::SimpleConfig>> ItemApi::queryNavSimpleList(qint64 kind) {
    return decodeData<QList<models::SimpleConfig>>(
        dioClient().get(withId(framework::Endpoints::queryNavSimpleList(), kind)),
        &listOfData<models::SimpleConfig>);
}

QCoro::Task<std::optional<framework::AliyunOssCredentials>> ItemApi::getOssToken() {
    return decodeData<std::optional<framework::AliyunOssCredentials>>(
        dioClient().post(framework::Endpoints::getOssToken(), Json::object()),
        [](const Json& data) -> std::optional<framework::AliyunOssCredentials> {
            if (data.is_null()) return std::nullopt;
            const Json decoded = framework::json::parse(framework::json::toString(data, "data"));
            framework::json::expectObject(decoded, "data");
            return framework::AliyunOssCredentials::fromJson(decoded);
        });
}

}  // namespace client
