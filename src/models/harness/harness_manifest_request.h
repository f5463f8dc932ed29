#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The body of the runtime manifest query for one client context; every key is written, an
// absent value as null.
struct QueryHarnessManifestRequest {
    qint64 product = 0;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    qint64 languageType = 0;
    std::optional<QString> deviceId;
    std::optional<QString> currentManifestVersion;
    QList<QString> capabilities;
    std::optional<QString> appVersion;
    std::optional<QString> merchant;
    std::optional<QString> channel;

    framework::Json toJson() const;
};

}  // namespace models
