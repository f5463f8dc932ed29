#include "velmora/widgets/harness/preflight/preflight_runs.h"

#include <QSet>
#include <algorithm>
#include <memory>

#include "velmora/widgets/harness/harness_settings_utils.h"

namespace velmora {

namespace {

QList<QString> registryList(const std::optional<QString>& json) {
    return HarnessSettingsUtils::parseJsonList(json.value_or(QStringLiteral("[]")));
}

// The registry record a server row stands for: same kind, id and version (two absent versions
// are equal).
std::shared_ptr<const PreflightSourcePackage> registryRecordOf(
    const QString& type, const QString& id, const std::optional<QString>& version,
    const QList<models::HarnessPluginPackage>& plugins,
    const QList<models::HarnessSkillPackage>& skills) {
    if (type == u"plugin") {
        for (const auto& p : plugins) {
            if (p.pluginId.value_or(QString()) == id && p.version == version)
                return std::make_shared<const PreflightSourcePackage>(p);
        }
        return nullptr;
    }
    for (const auto& s : skills) {
        if (s.skillId.value_or(QString()) == id && s.version == version)
            return std::make_shared<const PreflightSourcePackage>(s);
    }
    return nullptr;
}

struct RecordLists {
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
};

RecordLists listsOf(const PreflightSourcePackage& source) {
    return std::visit(
        [](const auto& record) {
            return RecordLists{registryList(record.requiredCapabilitiesJson),
                               registryList(record.allowedPlatformsJson)};
        },
        source);
}

PreflightAction accurateAction(const std::optional<QString>& reason, const QString& word) {
    if (!reason) return PreflightAction::willInstall;
    if (word == u"skipped") return PreflightAction::skipped;
    if (word == u"disabled") return PreflightAction::disabled;
    return PreflightAction::willInstall;
}

PreflightAction deltaAction(const QString& word) {
    if (word == u"new_install") return PreflightAction::newInstall;
    if (word == u"upgrade") return PreflightAction::upgrade;
    if (word == u"no_change") return PreflightAction::noChange;
    if (word == u"skipped") return PreflightAction::skipped;
    if (word == u"disabled") return PreflightAction::disabled;
    return PreflightAction::willInstall;
}

QList<QString> missingFor(const std::optional<QString>& reason, const QList<QString>& required,
                          const QString& platform) {
    if (reason == QStringLiteral("capability_mismatch"))
        return getMissingCapabilities(required, platform);
    return {};
}

template <class Platform>
const Platform* replyPlatform(const QList<std::pair<QString, Platform>>& platforms,
                              const QString& name) {
    for (const auto& [key, value] : platforms) {
        if (key == name) return &value;
    }
    return nullptr;
}

// The package as the reply reports it: its kind, id, version, capabilities, platforms and skip
// reason.
template <class Package>
PreflightPackageItem reportedItem(const Package& package) {
    PreflightPackageItem item;
    item.type = package.type;
    item.id = package.id;
    item.version = package.version;
    item.requiredCapabilities = package.requiredCapabilities;
    item.allowedPlatforms = package.allowedPlatforms;
    item.skipReason = package.skipReason;
    return item;
}

// The result in `mode`: per platform of `platforms`, the reply's packages of that platform made
// items by `itemOf(package, platform)` and put in `order`; a platform the reply leaves out
// has none.
template <class Reply, class ItemOf, class Order>
PreflightResult mapReplyPlatforms(PreflightMode mode, const Reply& reply,
                                  const QList<QString>& platforms, ItemOf itemOf, Order order) {
    PreflightResult result;
    result.mode = mode;
    for (const QString& platform : platforms) {
        PreflightPlatformResult out;
        if (const auto* reported = replyPlatform(reply.platforms, platform)) {
            for (const auto& package : reported->packages)
                out.items.append(itemOf(package, platform));
            std::stable_sort(out.items.begin(), out.items.end(), order);
        }
        result.platforms.append({platform, std::move(out)});
    }
    return result;
}

}  // namespace

PreflightResult mapAccuratePreflight(const models::HarnessManifestPreviewResponse& reply,
                                     const QList<QString>& platforms,
                                     const QList<models::HarnessPluginPackage>& plugins,
                                     const QList<models::HarnessSkillPackage>& skills) {
    return mapReplyPlatforms(
        PreflightMode::accurate, reply, platforms,
        [&](const auto& package, const QString& platform) {
            PreflightPackageItem item = reportedItem(package);
            item.sourcePackage =
                registryRecordOf(package.type, package.id, package.version, plugins, skills);
            if (item.sourcePackage) {
                const RecordLists lists = listsOf(*item.sourcePackage);
                item.requiredCapabilities = lists.requiredCapabilities;
                item.allowedPlatforms = lists.allowedPlatforms;
                item.skipReason =
                    simulateMismatch(item.allowedPlatforms, platform, item.requiredCapabilities);
            }
            item.action = accurateAction(item.skipReason, package.action);
            item.missingCapabilities =
                missingFor(item.skipReason, item.requiredCapabilities, platform);
            return item;
        },
        actionOrder);
}

PreflightResult mapDeltaPreflight(const models::HarnessManifestDeltaResponse& reply,
                                  const QList<QString>& platforms,
                                  const QList<models::HarnessPluginPackage>& plugins,
                                  const QList<models::HarnessSkillPackage>& skills) {
    return mapReplyPlatforms(
        PreflightMode::delta, reply, platforms,
        [&](const auto& package, const QString& platform) {
            PreflightPackageItem item = reportedItem(package);
            item.baselineVersion = package.baselineVersion;
            item.action = deltaAction(package.action);
            item.missingCapabilities =
                missingFor(item.skipReason, item.requiredCapabilities, platform);
            item.sourcePackage =
                registryRecordOf(package.type, package.id, package.version, plugins, skills);
            return item;
        },
        deltaActionOrder);
}

QList<models::HarnessManifestRelease> preflightBaselines(
    const QList<models::HarnessManifestRelease>& releases) {
    QList<models::HarnessManifestRelease> kept;
    QSet<QString> seen;
    for (const auto& release : releases) {
        if (!release.manifestVersion) continue;
        if (seen.contains(*release.manifestVersion)) continue;
        seen.insert(*release.manifestVersion);
        kept.append(release);
    }
    return kept;
}

}  // namespace velmora
