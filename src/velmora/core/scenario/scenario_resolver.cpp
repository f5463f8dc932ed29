#include "velmora/core/scenario/scenario_resolver.h"

#include <QSet>
#include <algorithm>

#include "velmora/core/scenario/scenario_logging.h"

namespace velmora {

namespace {

const QString kLocalPrefix = QStringLiteral("local:");

QString agentKey(const VelmicAgent& agent) { return agent.id; }
QString skillKey(const SkillInfo& skill) { return skill.name; }

// Local items first (a later one replacing an earlier one of its key in place), then each
// registry item whose key is not present yet, so the registry's first of a key wins.
template <class T, class Key>
QList<T> mergeByKey(const QList<T>& local, const QList<T>& registry, Key key) {
    QList<T> merged;
    QHash<QString, qsizetype> positions;
    for (const T& item : local) {
        const auto found = positions.constFind(key(item));
        if (found != positions.constEnd()) {
            merged[*found] = item;
        } else {
            positions.insert(key(item), merged.size());
            merged.append(item);
        }
    }
    for (const T& item : registry) {
        if (positions.contains(key(item))) continue;
        positions.insert(key(item), merged.size());
        merged.append(item);
    }
    return merged;
}

template <class T, class Key>
const T* lookUpReference(const QString& reference, const QList<T>& local, const QList<T>& merged,
                         Key key) {
    const QString trimmed = reference.trimmed();
    const bool isLocal = trimmed.startsWith(kLocalPrefix);
    const QString wanted = isLocal ? trimmed.mid(kLocalPrefix.size()) : trimmed;
    const QList<T>& pool = isLocal ? local : merged;
    const auto it =
        std::find_if(pool.begin(), pool.end(), [&](const T& item) { return key(item) == wanted; });
    return it == pool.end() ? nullptr : &*it;
}

bool isExcludedName(const QList<QString>& excludeIds, const QString& name) {
    return std::any_of(excludeIds.begin(), excludeIds.end(), [&](const QString& entry) {
        const QString trimmed = entry.trimmed();
        return trimmed == name ||
               (trimmed.startsWith(kLocalPrefix) && trimmed.mid(kLocalPrefix.size()) == name);
    });
}

bool isBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

}  // namespace

ScenarioResolver::ScenarioResolver(std::shared_ptr<const ScenarioResources> registry)
    : _registry(std::move(registry)) {}

ScenarioResolution ScenarioResolver::resolve(const VelmicScenario& scenario,
                                             const std::optional<QString>& language,
                                             const Options& options) const {
    const QString subject = QStringLiteral("Scenario \"") + scenario.id + QStringLiteral("\" ");
    const auto quoted = [](const QString& value) { return u'"' + value + u'"'; };

    ScenarioResolution resolution;
    resolution.scenario = scenario;
    resolution.localAgents = options.localAgents;
    resolution.localSkills = options.localSkills;
    resolution.warnings = options.packageWarnings;
    resolution.skillScope = scenario.effectiveSkillScope();
    const SkillScopePolicy& scope = resolution.skillScope;

    const ActiveLookup lookup{options.murnId, options.includeActiveMurn, language};
    const QList<VelmicAgent> agents =
        mergeByKey(options.localAgents,
                   _registry ? _registry->activeAgents(lookup) : QList<VelmicAgent>{}, agentKey);
    if (scenario.agentId && !scenario.agentId->trimmed().isEmpty()) {
        if (const VelmicAgent* agent =
                lookUpReference(*scenario.agentId, options.localAgents, agents, agentKey)) {
            resolution.agent = *agent;
        } else {
            resolution.errors.append(subject + QStringLiteral("references missing agent ") +
                                     quoted(*scenario.agentId));
        }
    }

    const QList<SkillInfo> skills =
        mergeByKey(options.localSkills,
                   _registry ? _registry->activeSkills(lookup) : QList<SkillInfo>{}, skillKey);
    QList<SkillInfo> selected;
    QSet<QString> selectedNames;
    const auto select = [&](const SkillInfo& skill) {
        if (selectedNames.contains(skill.name)) return;
        selectedNames.insert(skill.name);
        selected.append(skill);
    };
    if (scope.includeAllActive) {
        for (const SkillInfo& skill : skills) select(skill);
    }
    for (const QString& reference : scope.includeIds) {
        if (const SkillInfo* skill =
                lookUpReference(reference, options.localSkills, skills, skillKey)) {
            select(*skill);
        } else {
            resolution.errors.append(subject + QStringLiteral("references missing skill ") +
                                     quoted(reference));
        }
    }
    for (const QString& tag : scope.includeTags) {
        bool carried = false;
        for (const SkillInfo& skill : skills) {
            if (!skill.tags.contains(tag)) continue;
            carried = true;
            select(skill);
        }
        if (!carried) {
            resolution.warnings.append(subject + QStringLiteral("includes unknown skill tag ") +
                                       quoted(tag));
        }
    }
    selected.removeIf([&](const SkillInfo& skill) {
        return isExcludedName(scope.excludeIds, skill.name) ||
               std::any_of(scope.excludeTags.begin(), scope.excludeTags.end(),
                           [&](const QString& tag) { return skill.tags.contains(tag); });
    });
    std::stable_sort(selected.begin(), selected.end(),
                     [](const SkillInfo& a, const SkillInfo& b) { return a.name < b.name; });
    resolution.resolvedSkills = std::move(selected);

    QList<QString>& warnings = resolution.warnings;
    const auto warn = [&](const char* phrase) {
        warnings.append(subject + QString::fromUtf8(phrase));
    };
    if (scope.isDefault()) warn("has no explicit skill scope");
    if (isBlank(scenario.groupId)) warn("is missing groupId");
    if (scenario.description.trimmed().isEmpty()) warn("is missing description");
    if (scenario.content.trimmed().isEmpty()) warn("has an empty system prompt");
    const VelmicScenarioOutputContract output =
        scenario.outputContract.value_or(VelmicScenarioOutputContract{});
    if (output.format == ScenarioOutputFormat::json) {
        if (isBlank(output.schemaId) && !output.jsonSchema) {
            warn("expects JSON output but has no schemaId or jsonSchema");
        } else if (output.strict && !output.jsonSchema) {
            warn("uses strict JSON output without an inline jsonSchema");
        }
        if (isBlank(output.eventName)) warn("expects JSON output but has no output eventName");
    } else {
        if (output.schemaId || output.jsonSchema || output.eventName) {
            warn("uses text output but declares structured output fields");
        }
        if (scenario.ui) warn("declares UI DSL while output format is text");
    }

    if (!resolution.errors.isEmpty()) {
        qCWarning(lcVelmoraScenario).noquote()
            << QStringLiteral("Failed to fully resolve scenario ") + scenario.id +
                   QStringLiteral(": ") + resolution.errors.join(QStringLiteral("; "));
    }
    return resolution;
}

}  // namespace velmora
