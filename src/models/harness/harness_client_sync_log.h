#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The server's record of one client sync report. "capabilities" and "detail" may arrive as JSON
// written into a text.
struct HarnessClientSyncLog {
    std::optional<qint64> id;
    QString operationId;
    std::optional<qint64> userId;
    std::optional<QString> deviceId;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    QList<QString> capabilities;
    std::optional<QString> manifestVersion;
    std::optional<QString> result;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    std::optional<framework::Json> detail;
    std::optional<qint64> createdAt;

    static HarnessClientSyncLog fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessClientSyncLog&) const = default;
};

}  // namespace models
