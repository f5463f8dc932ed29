#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// The reply of a file upload (subject pictures and audio).
struct FileUploadResp {
    QString url;
    QString text;
    QString jobId;
    qint64 recordId = -1;
    qint64 resId = -1;
    QString resName;
    qint64 status = 0;

    static FileUploadResp fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const FileUploadResp&) const = default;
};

}  // namespace framework
