#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/harness/harness_manifest.h"
#include "models/harness/harness_package_kind.h"

namespace velmora {

// One manifest item as the sync treats it, whatever its kind. Knowledge bases carry no platform
// or capability lists; only they carry `provides`.
struct HarnessSyncItem {
    models::HarnessPackageKind kind = models::HarnessPackageKind::plugin;
    QString id;
    std::optional<QString> version;
    std::optional<QString> sha256;
    std::optional<QString> packageUrl;
    bool enabled = true;
    QList<QString> allowedPlatforms;
    QList<QString> requiredCapabilities;
    std::optional<QString> urn;
    QList<QString> provides;
};

// The plug-ins, then the skills, the scenarios and the knowledge bases, each in manifest order.
QList<HarnessSyncItem> harnessSyncItemsOf(const models::HarnessManifest& manifest);

}  // namespace velmora
