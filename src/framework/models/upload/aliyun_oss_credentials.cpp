#include "framework/models/upload/aliyun_oss_credentials.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kAliyunOssCredentialsFields = json::fields<AliyunOssCredentials>(
    "AliyunOssCredentials", json::required("securityToken", &AliyunOssCredentials::securityToken),
    json::required("accessKeySecret", &AliyunOssCredentials::accessKeySecret),
    json::required("accessKeyId", &AliyunOssCredentials::accessKeyId),
    json::required("expiration", &AliyunOssCredentials::expiration));

AliyunOssCredentials AliyunOssCredentials::fromJson(const Json& j) {
    return kAliyunOssCredentialsFields.decode(j);
}

Json AliyunOssCredentials::toJson() const { return kAliyunOssCredentialsFields.encode(*this); }

}  // namespace framework
