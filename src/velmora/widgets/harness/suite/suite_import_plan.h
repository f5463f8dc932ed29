#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/harness/harness_import_result.h"
#include "models/harness/harness_package_records.h"
#include "models/harness/harness_policy_records.h"
#include "models/harness/harness_suite_manifest.h"
#include "models/harness/suite_import_diff.h"

// The plan of a suite import: what the manifest's entries would do to the registry, compared
// with one page of each registry list. Pure functions, any thread.
namespace velmora::suite_import {

// The kinds the administrator chose to import; knowledge bases and agent resources always are.
struct SuiteImportScope {
    bool importPlugins = true;
    bool importSkills = true;
    bool importScenarios = true;
    bool importGlobalPolicies = true;
    bool importAgentPolicies = true;
};

// The registry's current lists, as the seven preview queries answered them.
struct SuiteImportRegistryLists {
    QList<models::HarnessAgentPolicyRecord> agentPolicies;
    QList<models::HarnessAgentResource> agentResources;
    QList<models::HarnessKbPackage> kbPackages;
    QList<models::HarnessPluginPackage> pluginPackages;
    QList<models::HarnessPolicy> globalPolicies;
    QList<models::HarnessScenarioPackage> scenarioPackages;
    QList<models::HarnessSkillPackage> skillPackages;
};

// Plug-ins, knowledge bases, agent resources, skills, scenarios, global and agent policies, each
// in manifest order; a kind out of scope has no item. `product` is the console's product line.
models::SuiteImportDiff computeDiff(const SuiteImportRegistryLists& registry,
                                    const models::HarnessSuiteManifest& manifest,
                                    const SuiteImportScope& scope, qint64 product);

// The lines naming where a registry package and a manifest entry of one version differ: URL,
// digest, size, status, in that order; empty when they agree (texts compared exactly).
QStringList packagePublishMetadataDiff(
    const std::optional<QString>& registryDigest, const std::optional<QString>& registryUrl,
    std::optional<qint64> registrySize, std::optional<qint64> registryStatus,
    const std::optional<QString>& entryDigest, const std::optional<QString>& entryUrl,
    std::optional<qint64> entrySize, std::optional<qint64> entryStatus);
// "未设置" for none, else the decimal digits.
QString _displayValue(std::optional<qint64> value);
// "未设置" for none or empty; up to 8 characters whole; else the first 8 and "…".
QString _abbreviateDigest(const std::optional<QString>& digest);

// Created, upgraded, and conflicting items the administrator kept; unchanged items never apply.
bool isApplied(const models::SuiteImportDiffItem& item);

// The ids the package import sends, by kind, from the applied items.
struct SuiteImportPackageSelection {
    QSet<QString> pluginIds;
    QSet<QString> skillIds;
    QSet<QString> scenarioIds;
    QSet<QString> kbIds;
    QSet<QString> agentIds;

    static SuiteImportPackageSelection fromDiff(const models::SuiteImportDiff& diff);
};

// The API calls the import makes: one package import when any package item applies, plus
// policySaveCount of each applied policy item. 0 without a plan.
int countTotalOps(const std::optional<models::SuiteImportDiff>& diff,
                  const std::optional<models::HarnessSuiteManifest>& manifest);

// The manifest's package entries whose ids the selection holds, every version of a selected id,
// in manifest order; no policies (the import saves those one by one).
models::HarnessSuiteManifest selectedPackageEntries(const models::HarnessSuiteManifest& manifest,
                                                    const SuiteImportPackageSelection& selection);

// "Plugin：新增 2，更新 0，跳过 1；Skill：…", plug-ins, skills, scenarios, knowledge bases and
// agents joined by "；", each with "，失败 <n>" when it lists errors.
QString _formatPackageImportSummary(const models::HarnessManifestImportResult& result);

// The first manifest entry of a policy key (the plan's policy items carry only the key); null
// when there is none.
const models::HarnessSuitePolicyEntry* firstGlobalPolicyEntry(
    const models::HarnessSuiteManifest& manifest, const QString& policyKey);
const models::HarnessSuiteAgentPolicyEntry* firstAgentPolicyEntry(
    const models::HarnessSuiteManifest& manifest, const QString& policyKey);

// What a policy entry is saved under: its language types, else the single type 1; its platforms,
// else "desktop"; its execution profiles, else "full". Every platform and profile is saved, so
// that a suite naming desktop and mobile reaches both.
QList<qint64> policyLanguageTypes(const QList<qint64>& languageTypes);
QList<QString> policyPlatforms(const QList<QString>& platforms);
QList<QString> policyExecutionProfiles(const QList<QString>& profiles);

// One save of a policy entry: a language type, a platform and an execution profile.
struct PolicyTarget {
    qint64 language = 1;
    QString platform;
    QString profile;
};

// The saves of one policy entry, language types outermost and execution profiles innermost.
// They are counted, never listed (a manifest may name thousands of each, and their product
// would not fit in memory); count() stops at INT_MAX, as progress counts do.
class PolicySaveTargets {
public:
    template <class Entry>
    explicit PolicySaveTargets(const Entry& entry)
        : _languages(policyLanguageTypes(entry.languageTypes)),
          _platforms(policyPlatforms(entry.platforms)),
          _profiles(policyExecutionProfiles(entry.executionProfiles)) {}

    int count() const;
    // 0 <= index < count().
    PolicyTarget at(int index) const;

private:
    QList<qint64> _languages;
    QList<QString> _platforms;
    QList<QString> _profiles;
};

// a + b, stopping at INT_MAX: sums of save counts.
int cappedSum(int a, int b);

// The saves of one policy item: PolicySaveTargets::count of its entry; 0 for an item of another
// kind or without an entry of its key.
int policySaveCount(const models::HarnessSuiteManifest& manifest,
                    const models::SuiteImportDiffItem& item);

}  // namespace velmora::suite_import
