#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// The reply of the version check.
struct CheckUpdate {
    qint64 code = 0;
    QString msg;
    qint64 updateStatus = 0;  // 1 with the running build's version code: the build is in review
    qint64 versionCode = 0;   // of the newest build
    QString versionName;
    QString modifyContent;  // release notes
    QString uploadTime;
    qint64 size = 0;
    QString md5;
    QString downloadUrl;

    static CheckUpdate fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const CheckUpdate&) const = default;
};

}  // namespace framework
