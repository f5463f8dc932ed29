#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "models/harness/harness_package_records.h"

namespace velmora {

enum class PreflightMode { quick, accurate, delta };

enum class PreflightAction { willInstall, skipped, disabled, newInstall, upgrade, noChange };

// The registry record an item was built from or matched to; one record is shared by the items
// of every platform.
using PreflightSourcePackage =
    std::variant<models::HarnessPluginPackage, models::HarnessSkillPackage>;

// One package on one platform.
struct PreflightPackageItem {
    QString type;
    QString id;
    std::optional<QString> version;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    PreflightAction action = PreflightAction::willInstall;
    std::optional<QString> skipReason;
    QList<QString> missingCapabilities;
    std::shared_ptr<const PreflightSourcePackage> sourcePackage;
    std::optional<QString> baselineVersion;
};

// The items of one platform, sorted.
struct PreflightPlatformResult {
    QList<PreflightPackageItem> items;

    int installCount() const;
    int newInstallCount() const;
    int upgradeCount() const;
    int noChangeCount() const;
    int skippedCount() const;
    // Skipped items whose registry record can be edited in place.
    int fixableCount() const;
};

struct PreflightResult {
    // In the order of the run's platform list.
    QList<std::pair<QString, PreflightPlatformResult>> platforms;
    PreflightMode mode = PreflightMode::quick;

    int totalNewInstall() const;
    int totalUpgrade() const;
    int totalNoChange() const;
    int totalSkipped() const;
    int totalFixable() const;
};

// The capabilities a platform offers: "desktop" local_fs, shell and python; "mobile" local_fs;
// any other platform none.
QList<QString> platformCapabilities(const QString& platform);

// "platform_mismatch" when the package is limited to other platforms, else
// "capability_mismatch" when the platform lacks a required capability, else none.
std::optional<QString> simulateMismatch(const QList<QString>& allowedPlatforms,
                                        const QString& platform,
                                        const QList<QString>& requiredCapabilities);

// The required capabilities the platform lacks, in order, repeats kept.
QList<QString> getMissingCapabilities(const QList<QString>& requiredCapabilities,
                                      const QString& platform);

// By action rank, then id, then version (code units); skipped first, disabled last.
bool actionOrder(const PreflightPackageItem& a, const PreflightPackageItem& b);
// The delta run's order: skipped, new installs, upgrades, installs, unchanged, disabled.
bool deltaActionOrder(const PreflightPackageItem& a, const PreflightPackageItem& b);

// The local simulation over the registry's packages, per platform in the given order.
PreflightResult runQuickPreflight(const QList<QString>& platforms,
                                  const QList<models::HarnessPluginPackage>& plugins,
                                  const QList<models::HarnessSkillPackage>& skills);

}  // namespace velmora
