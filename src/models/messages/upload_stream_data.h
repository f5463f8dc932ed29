#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// An uploaded stream (a drawing, a recording): every key required.
struct UploadStreamData {
    qint64 type = 0;
    QString text;
    QString url;
    QString base64;
    QString mediaType;

    static UploadStreamData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const UploadStreamData&) const = default;
};

}  // namespace models
