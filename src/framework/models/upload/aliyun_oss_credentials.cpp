#include "framework/models/upload/aliyun_oss_credentials.h"

namespace framework {

AliyunOssCredentials AliyunOssCredentials::fromJson(const Json& j) {
    json::expectObject(j, "AliyunOssCredentials");
    return {json::requireString(j, "securityToken"), json::requireString(j, "accessKeySecret"),
            json::requireString(j, "accessKeyId"), json::requireString(j, "expiration")};
}

Json AliyunOssCredentials::toJson() const {
    return {{"securityToken", securityToken},
            {"accessKeySecret", accessKeySecret},
            {"accessKeyId", accessKeyId},
            {"expiration", expiration}};
}

}  // namespace framework
