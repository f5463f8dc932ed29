#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// Temporary credentials for uploads to the cloud object storage.
struct AliyunOssCredentials {
    QString securityToken;
    QString accessKeySecret;
    QString accessKeyId;
    QString expiration;

    static AliyunOssCredentials fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const AliyunOssCredentials&) const = default;
};

}  // namespace framework
