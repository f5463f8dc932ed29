#pragma once

#include <QMap>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// Where an installed package came from; stored by value name.
enum class HarnessPackageSource { bundledManifest, bundledAsset, network };

QString harnessPackageSourceName(HarnessPackageSource source);

// The record of one installed package, as stored and as the install coordinator reads it.
struct HarnessInstalledPackageRecord {
    std::optional<QString> version;
    std::optional<QString> sha256;
    std::optional<QString> packageUrl;
    std::optional<QString> installPath;
    std::optional<HarnessPackageSource> source;
    std::optional<QString> manifestVersion;
    std::optional<qint64> appVersionCode;
    std::optional<QString> installedAt;

    // Same trimmed version, same trimmed digest ignoring case, same trimmed package URL.
    bool matches(const std::optional<QString>& version, const std::optional<QString>& sha256,
                 const std::optional<QString>& packageUrl) const;
    // A copy with another version, and the digest and URL when given.
    HarnessInstalledPackageRecord copyWith(
        const QString& newVersion, std::optional<QString> newSha256 = std::nullopt,
        std::optional<QString> newPackageUrl = std::nullopt) const;

    // "version", "sha256", "packageUrl", "installPath" always (null when absent), then
    // "source", "manifestVersion", "appVersionCode", "installedAt" when present.
    framework::Json toJson() const;
    // Lenient: empty texts read as absent, "appVersionCode" may be a number or its text, an
    // unknown "source" reads as none.
    static HarnessInstalledPackageRecord fromJson(const framework::Json& json);

    bool operator==(const HarnessInstalledPackageRecord&) const = default;
};

using HarnessInstalledPackages = QMap<QString, HarnessInstalledPackageRecord>;

// The stored state of one preference key: four maps from package id to record.
struct HarnessInstallState {
    HarnessInstalledPackages plugins;
    HarnessInstalledPackages skills;
    HarnessInstalledPackages scenarios;
    HarnessInstalledPackages kbs;

    bool isEmpty() const;
    // {"plugins", "skills", "scenarios", "kbs"}, each an object from id to record.
    framework::Json toJson() const;
    // Anything but an object, and any map that is not an object, reads as empty; entries
    // whose value is not an object are dropped.
    static HarnessInstallState fromJson(const framework::Json& json);

    bool operator==(const HarnessInstallState&) const = default;
};

// The client context an install state belongs to (the request of a sync run).
struct HarnessInstallContext {
    qint64 product = 0;
    QString executionProfile;
    qint64 languageType = 0;
    QString tenant;
};

// "<prefix>harnessInstallStateV1|<product>|velmora|desktop|<profile>|<languageType>|windows|
// <tenant>": the plug-in, skill and scenario records of one language.
QString harnessInstallStateKey(const HarnessInstallContext& context);
// "<prefix>harnessInstallStateV1|kb|<product>|velmora|desktop|<profile>|windows|<tenant>": the
// knowledge-base records shared by the tenant's languages.
QString harnessKbInstallStateKey(const HarnessInstallContext& context);

// "platform_mismatch" when a non-empty platform list lacks "desktop", "capability_mismatch"
// when a capability lies outside "local_fs", "shell", "python", else none.
std::optional<QString> harnessMismatchReason(const QList<QString>& allowedPlatforms,
                                             const QList<QString>& requiredCapabilities);

}  // namespace velmora
