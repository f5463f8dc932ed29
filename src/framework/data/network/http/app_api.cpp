#include "framework/data/network/http/app_api.h"

#include "framework/config/config.h"
#include "framework/core/utils/platform_code.h"
#include "framework/data/network/endpoints.h"

namespace framework {

QCoro::Task<CheckUpdate> AppApi::checkUpgrade() {
    try {
        const Json body{{"versionCode", Config::versionCode},
                        {"appCode", Config::appCode},
                        {"platform", PlatformCode::getPlatform()}};
        const Json reply = co_await dioClient().post(Endpoints::checkUpgrade(), body);
        co_return CheckUpdate::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<QString> AppApi::getOssFilePath(QString text) {
    try {
        const Json reply = co_await dioClient().post(Endpoints::getOssFilePath(), text);
        co_return json::toString(dataOf(reply), "data");
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace framework
