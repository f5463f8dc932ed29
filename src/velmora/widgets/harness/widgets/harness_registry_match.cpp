#include "velmora/widgets/harness/widgets/harness_registry_match.h"

#include <exception>

#include "framework/platform/owner_bound.h"
#include "models/api/harness_api.h"
#include "velmora/widgets/common/widgets_logging.h"

namespace velmora {

namespace {

QString registryTrimmed(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

template <class Package, class IdField>
HarnessRegistryIndex::Entries indexById(const QList<Package>& packages, IdField idField) {
    HarnessRegistryIndex::Entries entries;
    for (const Package& package : packages) {
        entries[registryTrimmed(package.*idField)].append(
            {registryTrimmed(package.version), registryTrimmed(package.groupId)});
    }
    return entries;
}

RegistryMatchState matchIndexed(const HarnessRegistryIndex::Entries& entries, const QString& id,
                                const QString& version, const QString& groupId) {
    const QString wantedId = id.trimmed();
    const QString wantedVersion = version.trimmed();
    const QString wantedGroup = groupId.trimmed();
    if (wantedId.isEmpty()) return RegistryMatchState::none;
    const auto found = entries.constFind(wantedId);
    if (found == entries.constEnd()) return RegistryMatchState::none;
    for (const HarnessRegistryIndex::Entry& entry : *found) {
        if ((wantedVersion.isEmpty() || entry.version == wantedVersion) &&
            (wantedGroup.isEmpty() || entry.groupId == wantedGroup)) {
            return RegistryMatchState::exact;
        }
    }
    return RegistryMatchState::nameOnly;
}

// The group is not compared on a queried page.
template <class Package, class IdField>
RegistryMatchState matchQueried(const QList<Package>& packages, IdField idField, const QString& id,
                                const QString& version) {
    bool named = false;
    for (const Package& package : packages) {
        if (registryTrimmed(package.*idField) != id) continue;
        if (version.isEmpty() || registryTrimmed(package.version) == version) {
            return RegistryMatchState::exact;
        }
        named = true;
    }
    return named ? RegistryMatchState::nameOnly : RegistryMatchState::none;
}

// The kind's registry page of the id (no group or status filter), matched by id and version.
template <class Request, class Query, class IdField>
QCoro::Task<RegistryMatchState> queryRegistry(std::shared_ptr<models::HarnessApi> api, Query query,
                                              IdField idField, QString id, QString version) {
    Request request;
    request.packageId = id;
    request.pageNo = 1;
    request.pageSize = 500;
    auto page = ((*api).*query)(std::move(request));
    const auto result = co_await std::move(page);
    co_return matchQueried(result.items, idField, id, version);
}

}  // namespace

HarnessRegistryIndex::HarnessRegistryIndex(const QList<models::HarnessPluginPackage>& plugins,
                                           const QList<models::HarnessSkillPackage>& skills,
                                           const QList<models::HarnessScenarioPackage>& scenarios,
                                           const QList<models::HarnessAgentResource>& agents)
    : _plugins(indexById(plugins, &models::HarnessPluginPackage::pluginId)),
      _skills(indexById(skills, &models::HarnessSkillPackage::skillId)),
      _scenarios(indexById(scenarios, &models::HarnessScenarioPackage::scenarioId)) {
    for (const models::HarnessAgentResource& agent : agents) {
        _agentNames[registryTrimmed(agent.agentId)].append(registryTrimmed(agent.agentName));
    }
}

RegistryMatchState HarnessRegistryIndex::resolvePluginRegistryState(const QString& id,
                                                                    const QString& version,
                                                                    const QString& groupId) const {
    return matchIndexed(_plugins, id, version, groupId);
}

RegistryMatchState HarnessRegistryIndex::resolveSkillRegistryState(const QString& id,
                                                                   const QString& version,
                                                                   const QString& groupId) const {
    return matchIndexed(_skills, id, version, groupId);
}

RegistryMatchState HarnessRegistryIndex::resolveScenarioRegistryState(
    const QString& id, const QString& version, const QString& groupId) const {
    return matchIndexed(_scenarios, id, version, groupId);
}

RegistryMatchState HarnessRegistryIndex::resolveAgentRegistryState(const QString& agentId,
                                                                   const QString& agentName) const {
    const QString id = agentId.trimmed();
    const QString name = agentName.trimmed();
    if (id.isEmpty()) return RegistryMatchState::none;
    const auto found = _agentNames.constFind(id);
    if (found == _agentNames.constEnd()) return RegistryMatchState::none;
    if (name.isEmpty() || found->contains(name)) return RegistryMatchState::exact;
    return RegistryMatchState::nameOnly;
}

HarnessRegistryLookups::HarnessRegistryLookups(std::shared_ptr<models::HarnessApi> api,
                                               QObject* parent)
    : QObject(parent), _api(std::move(api)) {}

RegistryMatchState HarnessRegistryLookups::resolveRegistryStateAsync(HarnessRegistryKind kind,
                                                                     const QString& id,
                                                                     const QString& version) {
    const QString wantedId = id.trimmed();
    const QString wantedVersion = version.trimmed();
    if (wantedId.isEmpty()) return RegistryMatchState::none;
    const QString key = wantedId + u'|' + wantedVersion;
    QHash<QString, Lookup>& cache = _lookups[kind];
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        return found->pending ? RegistryMatchState::none : found->state;
    }
    cache.insert(key, Lookup{});
    const int generation = _generation;
    framework::bindTo(
        this, lookUp(kind, wantedId, wantedVersion),
        [this, kind, key, generation](std::optional<RegistryMatchState> state) {
            // A failed lookup stays pending, so it shows none and is not asked again.
            if (generation != _generation || !state) return;
            Lookup& lookup = _lookups[kind][key];
            lookup.pending = false;
            lookup.state = *state;
            Q_EMIT lookupFinished(kind, key);
        },
        QStringLiteral("HarnessRegistryLookups"));
    return RegistryMatchState::none;
}

void HarnessRegistryLookups::clear() {
    _lookups.clear();
    ++_generation;
}

QCoro::Task<std::optional<RegistryMatchState>> HarnessRegistryLookups::lookUp(
    HarnessRegistryKind kind, QString id, QString version) {
    using models::HarnessApi;
    try {
        QCoro::Task<RegistryMatchState> query =
            kind == HarnessRegistryKind::plugin
                ? queryRegistry<models::QueryHarnessPluginPackagesRequest>(
                      _api, &HarnessApi::queryHarnessPluginPackages,
                      &models::HarnessPluginPackage::pluginId, id, version)
            : kind == HarnessRegistryKind::skill
                ? queryRegistry<models::QueryHarnessSkillPackagesRequest>(
                      _api, &HarnessApi::queryHarnessSkillPackages,
                      &models::HarnessSkillPackage::skillId, id, version)
                : queryRegistry<models::QueryHarnessScenarioPackagesRequest>(
                      _api, &HarnessApi::queryHarnessScenarioPackages,
                      &models::HarnessScenarioPackage::scenarioId, id, version);
        co_return co_await std::move(query);
    } catch (const std::exception& e) {
        qCInfo(lcVelmoraWidgets) << "HarnessRegistryLookups: lookup of" << id
                                 << "failed:" << e.what();
    }
    co_return std::nullopt;
}

}  // namespace velmora
