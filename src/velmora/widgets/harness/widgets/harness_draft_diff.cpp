#include "velmora/widgets/harness/widgets/harness_draft_diff.h"

#include <algorithm>

namespace velmora {

namespace {

QList<QString> sortedIds(const QSet<QString>& ids) {
    QList<QString> list(ids.cbegin(), ids.cend());
    std::sort(list.begin(), list.end());
    return list;
}

QString diffIdText(const framework::Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return framework::json::utf8Text(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

template <class Item>
void collectDraftIds(QSet<QString>& ids, const QList<Item>& items, QString Item::*field) {
    for (const Item& item : items) {
        if (!(item.*field).isEmpty()) ids.insert(item.*field);
    }
}

}  // namespace

std::optional<models::HarnessManifestRelease> pickLatestRelease(
    const QList<models::HarnessManifestRelease>& releases) {
    if (releases.isEmpty()) return std::nullopt;
    const auto latest =
        std::max_element(releases.cbegin(), releases.cend(), [](const auto& a, const auto& b) {
            return a.updatedAt.value_or(0) < b.updatedAt.value_or(0);
        });
    return *latest;
}

QSet<QString> extractCurrentDraftIds(const HarnessPolicyDraft& draft, const QString& policyType) {
    QSet<QString> ids;
    if (policyType == QLatin1String("plugin")) {
        collectDraftIds(ids, draft.pluginItems, &HarnessPluginPolicyItem::pluginId);
    } else if (policyType == QLatin1String("skill")) {
        collectDraftIds(ids, draft.skillItems, &HarnessSkillPolicyItem::skillId);
    } else if (policyType == QLatin1String("scenario")) {
        collectDraftIds(ids, draft.scenarioItems, &HarnessScenarioPolicyItem::scenarioId);
    } else if (policyType == QLatin1String("agent")) {
        collectDraftIds(ids, draft.agentItems, &HarnessAgentPolicyItem::agentId);
    }
    return ids;
}

QSet<QString> extractIdsFromList(const framework::Json& value, const char* key) {
    QSet<QString> ids;
    if (!value.is_array()) return ids;
    for (const framework::Json& element : value) {
        if (!element.is_object()) continue;
        const auto it = element.find(key);
        if (it == element.end()) continue;
        const QString text = diffIdText(*it);
        if (!text.isEmpty()) ids.insert(text);
    }
    return ids;
}

std::optional<QSet<QString>> extractReleasedIds(
    const std::optional<models::HarnessManifestRelease>& release, const QString& policyType) {
    if (!release || !release->manifest) return std::nullopt;
    const framework::Json& manifest = *release->manifest;
    const auto listUnder = [&manifest](const char* name) {
        if (!manifest.is_object()) return framework::Json();
        const auto it = manifest.find(name);
        return it == manifest.end() ? framework::Json() : *it;
    };
    if (policyType == QLatin1String("plugin")) {
        return extractIdsFromList(listUnder("plugins"), "pluginId");
    }
    if (policyType == QLatin1String("skill")) {
        return extractIdsFromList(listUnder("skills"), "skillId");
    }
    if (policyType == QLatin1String("scenario")) {
        return extractIdsFromList(listUnder("scenarios"), "scenarioId");
    }
    if (policyType == QLatin1String("agent")) {
        return extractIdsFromList(listUnder("agentPolicies"), "agentId") +
               extractIdsFromList(listUnder("agents"), "agentId");
    }
    return std::nullopt;
}

HarnessDraftDiffResult buildDiffResult(const QSet<QString>& draftIds,
                                       const std::optional<QSet<QString>>& releasedIds) {
    HarnessDraftDiffResult result;
    if (!releasedIds) {
        result.added = sortedIds(draftIds);
        return result;
    }
    result.added = sortedIds(QSet<QString>(draftIds).subtract(*releasedIds));
    result.removed = sortedIds(QSet<QString>(*releasedIds).subtract(draftIds));
    result.unchangedCount = int(QSet<QString>(draftIds).intersect(*releasedIds).size());
    return result;
}

}  // namespace velmora
