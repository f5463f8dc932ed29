#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The server's two simulations of the current manifest, per platform: what each platform would
// install (preview) and how that differs from a baseline version (delta).
namespace models {

struct HarnessManifestPreviewPackageItem {
    QString type;
    QString id;
    std::optional<QString> version;
    bool enabled = true;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    QString action;  // "will_install", "skipped" or "disabled"
    std::optional<QString> skipReason;

    static HarnessManifestPreviewPackageItem fromJson(const framework::Json& j);
    bool operator==(const HarnessManifestPreviewPackageItem&) const = default;
};

struct HarnessManifestPreviewPlatformResult {
    QList<HarnessManifestPreviewPackageItem> packages;

    static HarnessManifestPreviewPlatformResult fromJson(const framework::Json& j);
    bool operator==(const HarnessManifestPreviewPlatformResult&) const = default;
};

struct HarnessManifestDeltaPackageItem {
    QString type;
    QString id;
    QString action;  // "new_install", "upgrade", "no_change", "skipped" or "disabled"
    std::optional<QString> version;
    std::optional<QString> baselineVersion;
    std::optional<QString> skipReason;
    bool enabled = true;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;

    static HarnessManifestDeltaPackageItem fromJson(const framework::Json& j);
    bool operator==(const HarnessManifestDeltaPackageItem&) const = default;
};

struct HarnessManifestDeltaPlatformResult {
    QList<HarnessManifestDeltaPackageItem> packages;

    static HarnessManifestDeltaPlatformResult fromJson(const framework::Json& j);
    bool operator==(const HarnessManifestDeltaPlatformResult&) const = default;
};

// "platforms" is read entry by entry, a value that is no object as an empty one; a reply
// without a "platforms" object gives no platforms. Platform names keep the reply's order.
struct HarnessManifestPreviewResponse {
    QList<std::pair<QString, HarnessManifestPreviewPlatformResult>> platforms;

    static HarnessManifestPreviewResponse fromJson(const framework::Json& j);
    bool operator==(const HarnessManifestPreviewResponse&) const = default;
};

struct HarnessManifestDeltaResponse {
    QList<std::pair<QString, HarnessManifestDeltaPlatformResult>> platforms;

    static HarnessManifestDeltaResponse fromJson(const framework::Json& j);
    bool operator==(const HarnessManifestDeltaResponse&) const = default;
};

}  // namespace models
