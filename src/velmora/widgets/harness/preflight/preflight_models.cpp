#include "velmora/widgets/harness/preflight/preflight_models.h"

#include <QHash>
#include <algorithm>
#include <vector>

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

// The distinct list texts of one run, each parsed once: a registry repeats a few capability and
// platform lists over many packages.
class PreflightListTexts {
public:
    int indexOf(const std::optional<QString>& json) {
        static const QString kEmptyList = QStringLiteral("[]");
        const QString& text = json ? *json : kEmptyList;
        const auto found = _indexes.constFind(text);
        if (found != _indexes.constEnd()) return *found;
        const int index = int(_lists.size());
        _lists.append(HarnessSettingsUtils::parseJsonList(text));
        _indexes.insert(text, index);
        return index;
    }
    const QList<QString>& list(int index) const { return _lists[index]; }
    qsizetype size() const { return _lists.size(); }

private:
    QHash<QString, int> _indexes;
    QList<QList<QString>> _lists;
};

// What the quick run reads of a package record, once for all platforms.
struct QuickPackage {
    QString type;
    QString id;
    std::optional<QString> version;
    int requiredCapabilities = 0;  // indexes into the run's list texts
    int allowedPlatforms = 0;
    bool enabled = true;
    std::shared_ptr<const PreflightSourcePackage> source;
};

template <class Package, class IdField>
void readPackages(QList<QuickPackage>& out, PreflightListTexts& lists,
                  const QList<Package>& packages, const QString& type, IdField idField) {
    for (const Package& package : packages) {
        out.append({type, (package.*idField).value_or(QString()), package.version,
                    lists.indexOf(package.requiredCapabilitiesJson),
                    lists.indexOf(package.allowedPlatformsJson), package.status.value_or(1) == 1,
                    std::make_shared<const PreflightSourcePackage>(package)});
    }
}

// The packages' positions ordered by id, then version, equal ones in loaded order: the row order
// within each action rank on every platform.
std::vector<qsizetype> quickIdOrder(const QList<QuickPackage>& packages) {
    std::vector<qsizetype> order(size_t(packages.size()));
    for (size_t i = 0; i < order.size(); ++i) order[i] = qsizetype(i);
    std::stable_sort(order.begin(), order.end(), [&packages](qsizetype a, qsizetype b) {
        const QuickPackage& l = packages[a];
        const QuickPackage& r = packages[b];
        if (const int byId = QString::compare(l.id, r.id); byId != 0) return byId < 0;
        return QString::compare(l.version.value_or(QString()), r.version.value_or(QString())) < 0;
    });
    return order;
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
    static const QString kPlugin = QStringLiteral("plugin");
    static const QString kSkill = QStringLiteral("skill");
    static const QString kPlatformMismatch = QStringLiteral("platform_mismatch");
    static const QString kCapabilityMismatch = QStringLiteral("capability_mismatch");
    PreflightListTexts lists;
    QList<QuickPackage> packages;
    packages.reserve(plugins.size() + skills.size());
    readPackages(packages, lists, plugins, kPlugin, &models::HarnessPluginPackage::pluginId);
    readPackages(packages, lists, skills, kSkill, &models::HarnessSkillPackage::skillId);
    // The id order is the same on every platform; only the action ranks differ.
    const std::vector<qsizetype> idOrder = quickIdOrder(packages);
    PreflightResult result;
    result.mode = PreflightMode::quick;
    for (const QString& platform : platforms) {
        // Per distinct list: whether it admits the platform, and what it needs that is missing.
        std::vector<bool> admits(size_t(lists.size()));
        std::vector<QList<QString>> missing(size_t(lists.size()));
        for (int i = 0; i < int(lists.size()); ++i) {
            admits[size_t(i)] = lists.list(i).isEmpty() || lists.list(i).contains(platform);
            missing[size_t(i)] = getMissingCapabilities(lists.list(i), platform);
        }
        QList<PreflightPackageItem> items(packages.size());
        std::vector<int> ranks(size_t(packages.size()));
        for (qsizetype i = 0; i < packages.size(); ++i) {
            const QuickPackage& package = packages[i];
            PreflightPackageItem& item = items[i];
            item = {package.type,
                    package.id,
                    package.version,
                    lists.list(package.requiredCapabilities),
                    lists.list(package.allowedPlatforms),
                    PreflightAction::disabled,
                    std::nullopt,
                    {},
                    package.source,
                    std::nullopt};
            if (package.enabled) {
                const QList<QString>& lacking = missing[size_t(package.requiredCapabilities)];
                if (!admits[size_t(package.allowedPlatforms)]) {
                    item.skipReason = kPlatformMismatch;
                } else if (!lacking.isEmpty()) {
                    item.skipReason = kCapabilityMismatch;
                    item.missingCapabilities = lacking;
                }
                item.action =
                    item.skipReason ? PreflightAction::skipped : PreflightAction::willInstall;
            }
            ranks[size_t(i)] = quickRank(item.action);
        }
        // actionOrder's order: by rank, each rank in id order, without moving the items twice.
        PreflightPlatformResult platformResult;
        platformResult.items.reserve(items.size());
        for (int rank = 0; rank <= 3; ++rank) {
            for (qsizetype i : idOrder) {
                if (ranks[size_t(i)] == rank) platformResult.items.append(std::move(items[i]));
            }
        }
        result.platforms.append({platform, std::move(platformResult)});
    }
    return result;
}

}  // namespace velmora
