#include "velmora/services/harness_sync_item.h"

namespace velmora {

namespace {

template <class Item>
HarnessSyncItem commonOf(models::HarnessPackageKind kind, const QString& id, const Item& item) {
    HarnessSyncItem common;
    common.kind = kind;
    common.id = id;
    common.version = item.version;
    common.sha256 = item.sha256;
    common.packageUrl = item.packageUrl;
    common.enabled = item.enabled;
    common.urn = item.urn;
    return common;
}

template <class Item>
HarnessSyncItem fittedOf(models::HarnessPackageKind kind, const QString& id, const Item& item) {
    HarnessSyncItem fitted = commonOf(kind, id, item);
    fitted.allowedPlatforms = item.allowedPlatforms;
    fitted.requiredCapabilities = item.requiredCapabilities;
    return fitted;
}

}  // namespace

QList<HarnessSyncItem> harnessSyncItemsOf(const models::HarnessManifest& manifest) {
    using models::HarnessPackageKind;
    QList<HarnessSyncItem> items;
    items.reserve(manifest.plugins.size() + manifest.skills.size() + manifest.scenarios.size() +
                  manifest.kbs.size());
    for (const auto& plugin : manifest.plugins) {
        items.append(fittedOf(HarnessPackageKind::plugin, plugin.pluginId, plugin));
    }
    for (const auto& skill : manifest.skills) {
        items.append(fittedOf(HarnessPackageKind::skill, skill.skillId, skill));
    }
    for (const auto& scenario : manifest.scenarios) {
        items.append(fittedOf(HarnessPackageKind::scenario, scenario.scenarioId, scenario));
    }
    for (const auto& kb : manifest.kbs) {
        HarnessSyncItem item = commonOf(HarnessPackageKind::kb, kb.kbId, kb);
        item.provides = kb.provides;
        items.append(item);
    }
    return items;
}

}  // namespace velmora
