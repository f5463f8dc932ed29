#include "velmora/widgets/harness/preflight/preflight_models.h"

#include <algorithm>

#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

template <class Test>
int countPreflightItems(const QList<PreflightPackageItem>& items, Test test) {
    return int(std::count_if(items.cbegin(), items.cend(), test));
}

int countPreflightAction(const QList<PreflightPackageItem>& items, PreflightAction action) {
    return countPreflightItems(
        items, [action](const PreflightPackageItem& i) { return i.action == action; });
}

template <class PerPlatform>
int sumPlatforms(const PreflightResult& result, PerPlatform count) {
    int total = 0;
    for (const auto& [platform, platformResult] : result.platforms) total += count(platformResult);
    return total;
}

int quickRank(PreflightAction action) {
    switch (action) {
        case PreflightAction::skipped:
            return 0;
        case PreflightAction::willInstall:
        case PreflightAction::newInstall:
        case PreflightAction::upgrade:
            return 1;
        case PreflightAction::noChange:
            return 2;
        case PreflightAction::disabled:
            break;
    }
    return 3;
}

int deltaRank(PreflightAction action) {
    switch (action) {
        case PreflightAction::skipped:
            return 0;
        case PreflightAction::newInstall:
            return 1;
        case PreflightAction::upgrade:
            return 2;
        case PreflightAction::willInstall:
            return 3;
        case PreflightAction::noChange:
            return 4;
        case PreflightAction::disabled:
            break;
    }
    return 5;
}

bool preflightOrderedBy(int rankA, int rankB, const PreflightPackageItem& a,
                        const PreflightPackageItem& b) {
    if (rankA != rankB) return rankA < rankB;
    if (const int byId = QString::compare(a.id, b.id); byId != 0) return byId < 0;
    return QString::compare(a.version.value_or(QString()), b.version.value_or(QString())) < 0;
}

QList<QString> packageListOf(const std::optional<QString>& json) {
    return HarnessSettingsUtils::parseJsonList(json.value_or(QStringLiteral("[]")));
}

// What the quick run reads of a package record, once for all platforms.
struct QuickPackage {
    QString type;
    QString id;
    std::optional<QString> version;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool enabled = true;
    std::shared_ptr<const PreflightSourcePackage> source;
};

template <class Package, class IdField>
void readPackages(QList<QuickPackage>& out, const QList<Package>& packages, const char* type,
                  IdField idField) {
    for (const Package& package : packages) {
        out.append({QString::fromLatin1(type), (package.*idField).value_or(QString()),
                    package.version, packageListOf(package.requiredCapabilitiesJson),
                    packageListOf(package.allowedPlatformsJson), package.status.value_or(1) == 1,
                    std::make_shared<const PreflightSourcePackage>(package)});
    }
}

}  // namespace

int PreflightPlatformResult::installCount() const {
    return countPreflightAction(items, PreflightAction::willInstall);
}
int PreflightPlatformResult::newInstallCount() const {
    return countPreflightAction(items, PreflightAction::newInstall);
}
int PreflightPlatformResult::upgradeCount() const {
    return countPreflightAction(items, PreflightAction::upgrade);
}
int PreflightPlatformResult::noChangeCount() const {
    return countPreflightAction(items, PreflightAction::noChange);
}
int PreflightPlatformResult::skippedCount() const {
    return countPreflightAction(items, PreflightAction::skipped);
}
int PreflightPlatformResult::fixableCount() const {
    return countPreflightItems(items, [](const PreflightPackageItem& i) {
        return i.action == PreflightAction::skipped && i.sourcePackage != nullptr;
    });
}

int PreflightResult::totalNewInstall() const {
    return sumPlatforms(*this,
                        [](const PreflightPlatformResult& r) { return r.newInstallCount(); });
}
int PreflightResult::totalUpgrade() const {
    return sumPlatforms(*this, [](const PreflightPlatformResult& r) { return r.upgradeCount(); });
}
int PreflightResult::totalNoChange() const {
    return sumPlatforms(*this, [](const PreflightPlatformResult& r) { return r.noChangeCount(); });
}
int PreflightResult::totalSkipped() const {
    return sumPlatforms(*this, [](const PreflightPlatformResult& r) { return r.skippedCount(); });
}
int PreflightResult::totalFixable() const {
    return sumPlatforms(*this, [](const PreflightPlatformResult& r) { return r.fixableCount(); });
}

QList<QString> platformCapabilities(const QString& platform) {
    if (platform == u"desktop") {
        return {QStringLiteral("local_fs"), QStringLiteral("shell"), QStringLiteral("python")};
    }
    if (platform == u"mobile") return {QStringLiteral("local_fs")};
    return {};
}

std::optional<QString> simulateMismatch(const QList<QString>& allowedPlatforms,
                                        const QString& platform,
                                        const QList<QString>& requiredCapabilities) {
    if (!allowedPlatforms.isEmpty() && !allowedPlatforms.contains(platform)) {
        return QStringLiteral("platform_mismatch");
    }
    const QList<QString> offered = platformCapabilities(platform);
    for (const QString& capability : requiredCapabilities) {
        if (!offered.contains(capability)) return QStringLiteral("capability_mismatch");
    }
    return std::nullopt;
}

QList<QString> getMissingCapabilities(const QList<QString>& requiredCapabilities,
                                      const QString& platform) {
    const QList<QString> offered = platformCapabilities(platform);
    QList<QString> missing;
    for (const QString& capability : requiredCapabilities) {
        if (!offered.contains(capability)) missing.append(capability);
    }
    return missing;
}

bool actionOrder(const PreflightPackageItem& a, const PreflightPackageItem& b) {
    return preflightOrderedBy(quickRank(a.action), quickRank(b.action), a, b);
}

bool deltaActionOrder(const PreflightPackageItem& a, const PreflightPackageItem& b) {
    return preflightOrderedBy(deltaRank(a.action), deltaRank(b.action), a, b);
}

PreflightResult runQuickPreflight(const QList<QString>& platforms,
                                  const QList<models::HarnessPluginPackage>& plugins,
                                  const QList<models::HarnessSkillPackage>& skills) {
    QList<QuickPackage> packages;
    packages.reserve(plugins.size() + skills.size());
    readPackages(packages, plugins, "plugin", &models::HarnessPluginPackage::pluginId);
    readPackages(packages, skills, "skill", &models::HarnessSkillPackage::skillId);
    PreflightResult result;
    result.mode = PreflightMode::quick;
    for (const QString& platform : platforms) {
        PreflightPlatformResult platformResult;
        platformResult.items.reserve(packages.size());
        for (const QuickPackage& package : packages) {
            PreflightPackageItem item{package.type,
                                      package.id,
                                      package.version,
                                      package.requiredCapabilities,
                                      package.allowedPlatforms,
                                      PreflightAction::disabled,
                                      std::nullopt,
                                      {},
                                      package.source,
                                      std::nullopt};
            if (package.enabled) {
                item.skipReason = simulateMismatch(package.allowedPlatforms, platform,
                                                   package.requiredCapabilities);
                item.action =
                    item.skipReason ? PreflightAction::skipped : PreflightAction::willInstall;
                if (item.skipReason && *item.skipReason == QLatin1String("capability_mismatch")) {
                    item.missingCapabilities =
                        getMissingCapabilities(package.requiredCapabilities, platform);
                }
            }
            platformResult.items.append(std::move(item));
        }
        std::stable_sort(platformResult.items.begin(), platformResult.items.end(), actionOrder);
        result.platforms.append({platform, std::move(platformResult)});
    }
    return result;
}

}  // namespace velmora
