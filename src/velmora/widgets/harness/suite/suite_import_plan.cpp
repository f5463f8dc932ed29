#include "velmora/widgets/harness/suite/suite_import_plan.h"

#include <QHash>
#include <QMap>
#include <algorithm>
#include <limits>
#include <type_traits>

#include "framework/core/json/json.h"

namespace velmora::suite_import {

namespace {

using models::SuiteImportAction;
using models::SuiteImportDiff;
using models::SuiteImportDiffItem;

const QString kPluginKind = QStringLiteral("plugin");
const QString kSkillKind = QStringLiteral("skill");
const QString kScenarioKind = QStringLiteral("scenario");
const QString kKbKind = QStringLiteral("kb");
const QString kAgentResourceKind = QStringLiteral("agentResource");
const QString kGlobalPolicyKind = QStringLiteral("globalPolicy");
const QString kAgentPolicyKind = QStringLiteral("agentPolicy");

QString textOrEmpty(const std::optional<QString>& text) { return text.value_or(QString()); }

// The package fields the comparison reads, whatever the kind.
struct PublishedFields {
    std::optional<QString> digest;
    std::optional<QString> url;
    std::optional<qint64> size;
    std::optional<qint64> status;
};

template <class Record>
PublishedFields publishedFieldsOf(const Record& record) {
    return {record.artifactSha256, record.artifactUrl, record.sizeBytes, record.status};
}

PublishedFields publishedFieldsOf(const models::HarnessAgentResource&) { return {}; }

// Registry records by index key, then by version (none as empty text); a later record of one key
// and version replaces the earlier one.
using VersionIndex = QHash<QString, QMap<QString, PublishedFields>>;

template <class Record, class Id>
VersionIndex indexPackages(const QList<Record>& records, Id id, bool keyedByGroup) {
    VersionIndex index;
    for (const Record& record : records) {
        const QString recordId = textOrEmpty(id(record));
        if (recordId.isEmpty()) continue;
        QString key = recordId;
        if constexpr (requires { record.groupId; }) {
            if (keyedByGroup) key = textOrEmpty(record.groupId) + u'|' + recordId;
        }
        index[key].insert(textOrEmpty(record.version), publishedFieldsOf(record));
    }
    return index;
}

struct EntryFields {
    QString id;
    QString version;
    PublishedFields published;
};

void planPackages(const VersionIndex& index, const QList<EntryFields>& entries, const QString& kind,
                  const QString& group, bool keyedByGroup, bool comparesPublishing,
                  QList<SuiteImportDiffItem>& items) {
    for (const EntryFields& entry : entries) {
        SuiteImportDiffItem item;
        item.kind = kind;
        item.id = entry.id;
        item.incomingVersion = entry.version;
        if (!group.isEmpty()) item.groupId = group;
        const QString key = keyedByGroup ? group + u'|' + entry.id : entry.id;
        const auto versions = index.constFind(key);
        if (versions == index.constEnd()) {
            item.action = SuiteImportAction::create;
        } else if (const auto held = versions->constFind(entry.version);
                   held != versions->constEnd()) {
            const QStringList differences =
                comparesPublishing
                    ? packagePublishMetadataDiff(held->digest, held->url, held->size, held->status,
                                                 entry.published.digest, entry.published.url,
                                                 entry.published.size, entry.published.status)
                    : QStringList();
            if (differences.isEmpty()) {
                item.action = SuiteImportAction::unchanged;
            } else {
                item.action = SuiteImportAction::conflict;
                item.existingVersion = entry.version;
                item.conflictReason = differences.join(u'\n');
            }
        } else {
            // QMap orders its keys by code unit, as the plan compares versions.
            item.action = SuiteImportAction::upgrade;
            item.existingVersion = versions->lastKey();
        }
        items.append(item);
    }
}

template <class Entry>
EntryFields entryFields(const QString& id, const Entry& entry) {
    if constexpr (requires { entry.artifactUrl; }) {
        return {id,
                entry.version,
                {entry.artifactSha256, entry.artifactUrl, entry.sizeBytes, entry.status}};
    } else {
        return {id, entry.version, {}};
    }
}

template <class Entry, class Id>
QList<EntryFields> entriesOf(const QList<Entry>& entries, Id id) {
    QList<EntryFields> fields;
    fields.reserve(entries.size());
    for (const Entry& entry : entries) fields.append(entryFields(id(entry), entry));
    return fields;
}

QString policyKeyOf(const QString& policyKey, const std::optional<QString>& merchant,
                    qint64 product) {
    return policyKey + u'|' + textOrEmpty(merchant) + u'|' + QString::number(product);
}

std::optional<QString> newPolicyDetail(const QString& merchant) {
    if (merchant.isEmpty()) return std::nullopt;
    return QStringLiteral("merchant: ") + merchant;
}

// A list as compact JSON text (only quotes, backslashes and control characters escaped), none
// when empty.
std::optional<QString> compactListText(const QList<QString>& values) {
    if (values.isEmpty()) return std::nullopt;
    framework::Json list = framework::Json::array();
    for (const QString& value : values) list.push_back(value);
    return framework::json::dump(list);
}

// Different only when one of the two is a non-empty text and they are not equal.
bool listTextDiffers(const std::optional<QString>& stored, const QList<QString>& entry) {
    const QString a = textOrEmpty(stored);
    const QString b = textOrEmpty(compactListText(entry));
    return (!a.isEmpty() || !b.isEmpty()) && a != b;
}

void planGlobalPolicies(const QList<models::HarnessPolicy>& registry,
                        const QList<models::HarnessSuitePolicyEntry>& entries, qint64 product,
                        QList<SuiteImportDiffItem>& items) {
    QHash<QString, QHash<qint64, std::optional<QString>>> index;
    for (const models::HarnessPolicy& policy : registry) {
        const QString key = textOrEmpty(policy.policyKey);
        if (key.isEmpty()) continue;
        index[policyKeyOf(key, policy.merchant, policy.product.value_or(product))].insert(
            policy.languageType.value_or(1), policy.contentJson);
    }
    for (const models::HarnessSuitePolicyEntry& entry : entries) {
        const QString merchant = textOrEmpty(entry.merchant);
        SuiteImportDiffItem item;
        item.kind = kGlobalPolicyKind;
        item.id = entry.policyKey;
        const auto held = index.constFind(policyKeyOf(entry.policyKey, merchant, product));
        if (held == index.constEnd()) {
            item.action = SuiteImportAction::create;
            item.conflictReason = newPolicyDetail(merchant);
        } else {
            bool changed = false;
            for (qint64 language : policyLanguageTypes(entry.languageTypes)) {
                const auto stored = held->constFind(language);
                if (stored == held->constEnd() || *stored != entry.contentJson) changed = true;
            }
            item.action = changed ? SuiteImportAction::conflict : SuiteImportAction::unchanged;
            if (changed)
                item.conflictReason =
                    QStringLiteral("contentJson 已更改 (merchant: ") + merchant + u')';
        }
        items.append(item);
    }
}

void planAgentPolicies(const QList<models::HarnessAgentPolicyRecord>& registry,
                       const QList<models::HarnessSuiteAgentPolicyEntry>& entries, qint64 product,
                       QList<SuiteImportDiffItem>& items) {
    QHash<QString, models::HarnessAgentPolicyRecord> index;
    for (const models::HarnessAgentPolicyRecord& record : registry) {
        const QString key = textOrEmpty(record.policyKey);
        if (key.isEmpty()) continue;
        index.insert(policyKeyOf(key, record.merchant, record.product.value_or(product)), record);
    }
    for (const models::HarnessSuiteAgentPolicyEntry& entry : entries) {
        const QString merchant = textOrEmpty(entry.merchant);
        SuiteImportDiffItem item;
        item.kind = kAgentPolicyKind;
        item.id = entry.policyKey;
        const auto held = index.constFind(policyKeyOf(entry.policyKey, merchant, product));
        if (held == index.constEnd()) {
            item.action = SuiteImportAction::create;
            item.conflictReason = newPolicyDetail(merchant);
        } else {
            const bool changed =
                listTextDiffers(held->toolsJson, entry.tools) ||
                listTextDiffers(held->skillsJson, entry.skills) ||
                listTextDiffers(held->deniedToolsJson, entry.deniedTools) ||
                listTextDiffers(held->requiredCapabilitiesJson, entry.requiredCapabilities) ||
                held->model != entry.model || held->mode != entry.mode;
            item.action = changed ? SuiteImportAction::conflict : SuiteImportAction::unchanged;
            if (changed)
                item.conflictReason =
                    QStringLiteral("策略配置已更改 (merchant: ") + merchant + u')';
        }
        items.append(item);
    }
}

// The first entry of a policy key, as the plan's items carry only the key.
template <class Entry>
const Entry* firstEntryOf(const QList<Entry>& entries, const QString& policyKey) {
    for (const Entry& entry : entries) {
        if (entry.policyKey == policyKey) return &entry;
    }
    return nullptr;
}

}  // namespace

SuiteImportDiff computeDiff(const SuiteImportRegistryLists& registry,
                            const models::HarnessSuiteManifest& manifest,
                            const SuiteImportScope& scope, qint64 product) {
    const QString group = textOrEmpty(manifest.suite.groupId);
    QList<SuiteImportDiffItem> items;
    if (scope.importPlugins) {
        const auto index = indexPackages(
            registry.pluginPackages, [](const auto& r) { return r.pluginId; }, true);
        planPackages(index, entriesOf(manifest.plugins, [](const auto& e) { return e.pluginId; }),
                     kPluginKind, group, true, true, items);
    }
    planPackages(indexPackages(
                     registry.kbPackages, [](const auto& r) { return r.kbId; }, false),
                 entriesOf(manifest.kbs, [](const auto& e) { return e.kbId; }), kKbKind, group,
                 false, true, items);
    planPackages(indexPackages(
                     registry.agentResources, [](const auto& r) { return r.agentId; }, false),
                 entriesOf(manifest.agents, [](const auto& e) { return e.agentId; }),
                 kAgentResourceKind, group, false, false, items);
    if (scope.importSkills) {
        planPackages(indexPackages(
                         registry.skillPackages, [](const auto& r) { return r.skillId; }, true),
                     entriesOf(manifest.skills, [](const auto& e) { return e.skillId; }),
                     kSkillKind, group, true, true, items);
    }
    if (scope.importScenarios) {
        planPackages(
            indexPackages(
                registry.scenarioPackages, [](const auto& r) { return r.scenarioId; }, false),
            entriesOf(manifest.scenarios, [](const auto& e) { return e.scenarioId; }),
            kScenarioKind, group, false, true, items);
    }
    if (scope.importGlobalPolicies)
        planGlobalPolicies(registry.globalPolicies, manifest.globalPolicies, product, items);
    if (scope.importAgentPolicies)
        planAgentPolicies(registry.agentPolicies, manifest.agentPolicies, product, items);
    return SuiteImportDiff{items};
}

QStringList packagePublishMetadataDiff(
    const std::optional<QString>& registryDigest, const std::optional<QString>& registryUrl,
    std::optional<qint64> registrySize, std::optional<qint64> registryStatus,
    const std::optional<QString>& entryDigest, const std::optional<QString>& entryUrl,
    std::optional<qint64> entrySize, std::optional<qint64> entryStatus) {
    QStringList lines;
    if (registryUrl != entryUrl) lines.append(QStringLiteral("下载地址已更改"));
    if (registryDigest != entryDigest) {
        lines.append(QStringLiteral("SHA-256: ") + _abbreviateDigest(registryDigest) +
                     QStringLiteral(" → ") + _abbreviateDigest(entryDigest));
    }
    if (registrySize != entrySize) {
        lines.append(QStringLiteral("文件大小: ") + _displayValue(registrySize) +
                     QStringLiteral(" → ") + _displayValue(entrySize));
    }
    if (registryStatus != entryStatus) {
        lines.append(QStringLiteral("状态: ") + _displayValue(registryStatus) +
                     QStringLiteral(" → ") + _displayValue(entryStatus));
    }
    return lines;
}

QString _displayValue(std::optional<qint64> value) {
    return value ? QString::number(*value) : QStringLiteral("未设置");
}

QString _abbreviateDigest(const std::optional<QString>& digest) {
    if (!digest || digest->isEmpty()) return QStringLiteral("未设置");
    if (digest->size() <= 8) return *digest;
    return digest->left(8) + QStringLiteral("…");
}

bool isApplied(const SuiteImportDiffItem& item) {
    switch (item.action) {
        case SuiteImportAction::create:
        case SuiteImportAction::upgrade:
            return true;
        case SuiteImportAction::conflict:
            return item.selected;
        case SuiteImportAction::unchanged:
            return false;
    }
    return false;
}

SuiteImportPackageSelection SuiteImportPackageSelection::fromDiff(const SuiteImportDiff& diff) {
    SuiteImportPackageSelection selection;
    const auto ids = [&diff](const QString& kind) {
        QSet<QString> keys;
        for (const SuiteImportDiffItem& item : diff.items) {
            if (item.kind == kind && isApplied(item)) keys.insert(item.id);
        }
        return keys;
    };
    selection.pluginIds = ids(kPluginKind);
    selection.skillIds = ids(kSkillKind);
    selection.scenarioIds = ids(kScenarioKind);
    selection.kbIds = ids(kKbKind);
    selection.agentIds = ids(kAgentResourceKind);
    return selection;
}

int countTotalOps(const std::optional<SuiteImportDiff>& diff,
                  const std::optional<models::HarnessSuiteManifest>& manifest) {
    if (!diff || !manifest) return 0;
    bool packages = false;
    int saves = 0;
    for (const SuiteImportDiffItem& item : diff->items) {
        if (!isApplied(item)) continue;
        if (item.kind == kGlobalPolicyKind || item.kind == kAgentPolicyKind) {
            saves = cappedSum(saves, policySaveCount(*manifest, item));
        } else {
            packages = true;
        }
    }
    return cappedSum(packages ? 1 : 0, saves);
}

models::HarnessSuiteManifest selectedPackageEntries(const models::HarnessSuiteManifest& manifest,
                                                    const SuiteImportPackageSelection& selection) {
    const auto kept = [](const auto& entries, const QSet<QString>& ids, auto id) {
        std::remove_cvref_t<decltype(entries)> list;
        for (const auto& entry : entries) {
            if (ids.contains(id(entry))) list.append(entry);
        }
        return list;
    };
    models::HarnessSuiteManifest selected;
    selected.suite = manifest.suite;
    selected.skills =
        kept(manifest.skills, selection.skillIds, [](const auto& e) { return e.skillId; });
    selected.scenarios =
        kept(manifest.scenarios, selection.scenarioIds, [](const auto& e) { return e.scenarioId; });
    selected.plugins =
        kept(manifest.plugins, selection.pluginIds, [](const auto& e) { return e.pluginId; });
    selected.kbs = kept(manifest.kbs, selection.kbIds, [](const auto& e) { return e.kbId; });
    selected.agents =
        kept(manifest.agents, selection.agentIds, [](const auto& e) { return e.agentId; });
    return selected;
}

QString _formatPackageImportSummary(const models::HarnessManifestImportResult& result) {
    const auto summarize = [](const QString& label, const models::HarnessImportSummary& summary) {
        QString text = label + QStringLiteral("：新增 ") + QString::number(summary.inserted) +
                       QStringLiteral("，更新 ") + QString::number(summary.updated) +
                       QStringLiteral("，跳过 ") + QString::number(summary.skipped);
        if (!summary.errors.isEmpty())
            text += QStringLiteral("，失败 ") + QString::number(summary.errors.size());
        return text;
    };
    return QStringList{summarize(QStringLiteral("Plugin"), result.plugins),
                       summarize(QStringLiteral("Skill"), result.skills),
                       summarize(QStringLiteral("Scenario"), result.scenarios),
                       summarize(QStringLiteral("KB"), result.kbs),
                       summarize(QStringLiteral("Agent"), result.agents)}
        .join(QStringLiteral("；"));
}

const models::HarnessSuitePolicyEntry* firstGlobalPolicyEntry(
    const models::HarnessSuiteManifest& manifest, const QString& policyKey) {
    return firstEntryOf(manifest.globalPolicies, policyKey);
}

const models::HarnessSuiteAgentPolicyEntry* firstAgentPolicyEntry(
    const models::HarnessSuiteManifest& manifest, const QString& policyKey) {
    return firstEntryOf(manifest.agentPolicies, policyKey);
}

QList<qint64> policyLanguageTypes(const QList<qint64>& languageTypes) {
    return languageTypes.isEmpty() ? QList<qint64>{1} : languageTypes;
}

QList<QString> policyPlatforms(const QList<QString>& platforms) {
    return platforms.isEmpty() ? QList<QString>{QStringLiteral("desktop")} : platforms;
}

QList<QString> policyExecutionProfiles(const QList<QString>& profiles) {
    return profiles.isEmpty() ? QList<QString>{QStringLiteral("full")} : profiles;
}

int PolicySaveTargets::count() const {
    constexpr qint64 kMost = std::numeric_limits<int>::max();
    // Each factor is capped before the next multiplies it, so nothing overflows.
    qint64 n = std::min<qint64>(_languages.size(), kMost);
    n = std::min(n * _platforms.size(), kMost);
    return int(std::min(n * _profiles.size(), kMost));
}

PolicyTarget PolicySaveTargets::at(int index) const {
    const qsizetype profile = index % _profiles.size();
    const qsizetype rest = index / _profiles.size();
    return {_languages.at(rest / _platforms.size()), _platforms.at(rest % _platforms.size()),
            _profiles.at(profile)};
}

int cappedSum(int a, int b) {
    return int(std::min<qint64>(qint64(a) + b, std::numeric_limits<int>::max()));
}

int policySaveCount(const models::HarnessSuiteManifest& manifest,
                    const models::SuiteImportDiffItem& item) {
    const auto count = [](const auto* entry) {
        return entry ? PolicySaveTargets(*entry).count() : 0;
    };
    if (item.kind == kGlobalPolicyKind) return count(firstGlobalPolicyEntry(manifest, item.id));
    if (item.kind == kAgentPolicyKind) return count(firstAgentPolicyEntry(manifest, item.id));
    return 0;
}

}  // namespace velmora::suite_import
