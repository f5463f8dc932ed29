#include "velmora/core/registry/resource_registry.h"

#include <QStringList>

#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/registry_logging.h"

namespace velmora {

using models::Resource;
using models::ResourceUrn;

ResourceRegistry::ResourceRegistry(UnifiedPathService& paths,
                                   std::shared_ptr<PluginLoader> pluginLoader, QObject* parent)
    : QObject(parent), _paths(paths), _pluginLoader(std::move(pluginLoader)) {}

ResourceRegistry::~ResourceRegistry() = default;

void ResourceRegistry::indexResource(const std::shared_ptr<Resource>& resource) {
    const QString urn = resource->urn().toString();
    _resourcesByUrn.insert(urn, resource);
    const QString key = resource->urn().unversionedKey();
    const auto latest = _latestByKey.constFind(key);
    if (latest == _latestByKey.constEnd() ||
        resource->urn().version().compareTo((*latest)->urn().version()) > 0) {
        _latestByKey.insert(key, resource);
    }
    removeEdgesFrom(urn);
}

void ResourceRegistry::registerBatch(const QList<std::shared_ptr<Resource>>& resources) {
    for (const auto& resource : resources) indexResource(resource);
    for (const auto& resource : resources) buildEdges(*resource);
}

void ResourceRegistry::registerResource(std::shared_ptr<Resource> resource) {
    indexResource(resource);
    buildEdges(*resource);
    Q_EMIT changed();
}

void ResourceRegistry::registerAll(const QList<std::shared_ptr<Resource>>& resources) {
    registerBatch(resources);
    Q_EMIT changed();
}

void ResourceRegistry::registerRuntimeAgent(const VelmicAgent& agent) {
    if (_runtimeAgents.contains(agent.id)) {
        qCDebug(lcVelmoraRegistry).noquote() << "Runtime agent already registered: " + agent.id;
        return;
    }
    _runtimeAgents.insert(agent.id, agent);
    qCInfo(lcVelmoraRegistry).noquote()
        << "ResourceRegistry: registered runtime agent " + agent.name + " (" + agent.id + ")";
    Q_EMIT changed();
}

void ResourceRegistry::buildEdges(const Resource& resource) {
    const ResourceUrn& from = resource.urn();
    const QString fromText = from.toString();
    const auto add = [&](const ResourceUrn& to, ResourceEdgeKind kind) {
        auto edge = std::make_shared<ResourceEdge>(ResourceEdge{from, to, kind});
        _outgoingEdges[fromText].append(edge);
        _incomingEdges[to.toString()].append(edge);
    };
    for (const ResourceUrn& exposed : resource.manifest().exposes) {
        add(exposed, ResourceEdgeKind::exposes);
    }
    for (const QString& capability : resource.manifest().requires_) {
        for (const auto& provider : providingCapability(capability)) {
            add(provider->urn(), ResourceEdgeKind::requires_);
        }
    }
}

void ResourceRegistry::removeEdgesFrom(const QString& urn) {
    const EdgeSet edges = _outgoingEdges.take(urn);
    for (const auto& edge : edges) {
        const auto incoming = _incomingEdges.find(edge->to.toString());
        if (incoming == _incomingEdges.end()) continue;
        incoming->removeIf([&](const auto& held) { return held == edge; });
    }
}

QList<std::shared_ptr<Resource>> ResourceRegistry::exposedBy(const ResourceUrn& urn) const {
    QList<std::shared_ptr<Resource>> exposed;
    const auto edges = _outgoingEdges.constFind(urn.toString());
    if (edges == _outgoingEdges.constEnd()) return exposed;
    for (const auto& edge : *edges) {
        if (edge->kind != ResourceEdgeKind::exposes) continue;
        if (const auto* target = _resourcesByUrn.find(edge->to.toString())) exposed.append(*target);
    }
    return exposed;
}

QList<std::shared_ptr<Resource>> ResourceRegistry::byType(models::ResourceType type) const {
    QList<std::shared_ptr<Resource>> found;
    _resourcesByUrn.forEach([&](const QString&, const std::shared_ptr<Resource>& resource) {
        if (resource->type() == type) found.append(resource);
    });
    return found;
}

QList<std::shared_ptr<Resource>> ResourceRegistry::providingCapability(
    const QString& capability) const {
    QList<std::shared_ptr<Resource>> found;
    _resourcesByUrn.forEach([&](const QString&, const std::shared_ptr<Resource>& resource) {
        if (resource->manifest().provides.contains(capability)) found.append(resource);
    });
    return found;
}

std::shared_ptr<Resource> ResourceRegistry::resourceAt(const QString& urn) const {
    const auto* resource = _resourcesByUrn.find(urn);
    return resource ? *resource : nullptr;
}

QList<ResourceEdge> ResourceRegistry::outgoingEdges(const QString& urn) const {
    QList<ResourceEdge> edges;
    for (const auto& edge : _outgoingEdges.value(urn)) edges.append(*edge);
    return edges;
}

int ResourceRegistry::edgeCount() const {
    int count = 0;
    for (const EdgeSet& edges : _outgoingEdges) count += int(edges.size());
    return count;
}

const NamespacedResources* ResourceRegistry::bucketAt(const QString& key) const {
    return _namespaces.find(key);
}

std::optional<NamespacedResources> ResourceRegistry::bucket(const ResourceNamespace& ns) const {
    const NamespacedResources* found = bucketAt(ns.key());
    return found ? std::optional(*found) : std::nullopt;
}

namespace {

struct Buckets {
    const NamespacedResources* system;
    const NamespacedResources* account;
    const NamespacedResources* murn;

    template <class T, class Get>
    QList<T> concat(Get get) const {
        QList<T> list;
        for (const NamespacedResources* bucket : {system, account, murn}) {
            if (bucket) list += get(*bucket);
        }
        return list;
    }
};

}  // namespace

QList<SkillInfo> ResourceRegistry::activeSkills(const ActiveLookup& lookup) const {
    const std::optional<QString> murn =
        lookup.murnId ? lookup.murnId : (lookup.includeActiveMurn ? _activeMurnId : std::nullopt);
    const Buckets buckets{
        bucketAt(ResourceNamespace::system(lookup.language.value_or(_activeLanguage)).key()),
        bucketAt(ResourceNamespace::account().key()),
        murn ? bucketAt(ResourceNamespace::murn(*murn).key()) : nullptr};
    return buckets.concat<SkillInfo>([](const NamespacedResources& b) { return b.skills(); });
}

QList<VelmicAgent> ResourceRegistry::activeAgents(const ActiveLookup& lookup) const {
    const std::optional<QString> murn =
        lookup.murnId ? lookup.murnId : (lookup.includeActiveMurn ? _activeMurnId : std::nullopt);
    const Buckets buckets{
        bucketAt(ResourceNamespace::system(lookup.language.value_or(_activeLanguage)).key()),
        bucketAt(ResourceNamespace::account().key()),
        murn ? bucketAt(ResourceNamespace::murn(*murn).key()) : nullptr};
    QList<VelmicAgent> agents =
        buckets.concat<VelmicAgent>([](const NamespacedResources& b) { return b.agents; });
    _runtimeAgents.forEach([&](const QString&, const VelmicAgent& agent) { agents.append(agent); });
    return agents;
}

QList<VelmicPlugin> ResourceRegistry::activePlugins(const std::optional<QString>& language) const {
    const Buckets buckets{
        bucketAt(ResourceNamespace::system(language.value_or(_activeLanguage)).key()),
        bucketAt(ResourceNamespace::account().key()), nullptr};
    return buckets.concat<VelmicPlugin>([](const NamespacedResources& b) { return b.plugins; });
}

QList<VelmicScenario> ResourceRegistry::activeScenarios(bool includeActiveMurn) const {
    const Buckets buckets{bucketAt(ResourceNamespace::system(_activeLanguage).key()),
                          bucketAt(ResourceNamespace::account().key()),
                          includeActiveMurn && _activeMurnId
                              ? bucketAt(ResourceNamespace::murn(*_activeMurnId).key())
                              : nullptr};
    return buckets.concat<VelmicScenario>([](const NamespacedResources& b) { return b.scenarios; });
}

QList<SkillInfo> ResourceRegistry::murnInstalledSkills(const QString& murnId) const {
    const NamespacedResources* found = bucketAt(ResourceNamespace::murn(murnId).key());
    return found ? found->skills() : QList<SkillInfo>{};
}

QList<std::pair<QString, NamespacedResources>> ResourceRegistry::fullInventory() const {
    QList<std::pair<QString, NamespacedResources>> copy;
    _namespaces.forEach([&](const QString& key, const NamespacedResources& bucket) {
        copy.append({key, bucket});
    });
    return copy;
}

void ResourceRegistry::activateMurn(const QString& murnId) {
    if (_activeMurnId == murnId) return;
    _activeMurnId = murnId;
    const NamespacedResources* found = bucketAt(ResourceNamespace::murn(murnId).key());
    if (!found) {
        QStringList murnKeys;
        for (const QString& key : _namespaces.keys()) {
            if (key.startsWith(QLatin1String("murn:"))) murnKeys.append(key);
        }
        qCWarning(lcVelmoraRegistry).noquote()
            << "ResourceRegistry: activateMurn(" + murnId +
                   ") — bucket not found! available murn keys: [" + murnKeys.join(", ") + "]";
    } else {
        qCInfo(lcVelmoraRegistry).noquote()
            << QStringLiteral(
                   "ResourceRegistry: activateMurn(%1) ✅ plugins=%2, agents=%3, skills=%4")
                   .arg(murnId)
                   .arg(found->plugins.size())
                   .arg(found->agents.size())
                   .arg(found->taggedSkills.size());
    }
    Q_EMIT changed();
}

void ResourceRegistry::activateLanguage(const QString& language) {
    if (language == _activeLanguage) return;
    _activeLanguage = language;
    qCDebug(lcVelmoraRegistry).noquote() << "ResourceRegistry: activated language=" + language;
    Q_EMIT changed();
}

void ResourceRegistry::reset() {
    _namespaces.clear();
    _runtimeAgents.clear();
    _activeLanguage = QStringLiteral("zh");
    _activeMurnId.reset();
    _isPreloaded = false;
    _accountId.clear();
    _resourcesByUrn.clear();
    _latestByKey.clear();
    _outgoingEdges.clear();
    _incomingEdges.clear();
    qCInfo(lcVelmoraRegistry) << "ResourceRegistry: reset";
    Q_EMIT changed();
}

ResourceInventorySummary ResourceRegistry::summary() const {
    ResourceInventorySummary summary;
    summary.namespaceCount = int(_namespaces.size());
    summary.totalAgents = int(_runtimeAgents.size());
    _namespaces.forEach([&](const QString& key, const NamespacedResources& bucket) {
        const NamespaceStats stats{int(bucket.agents.size()), int(bucket.taggedSkills.size()),
                                   int(bucket.plugins.size()), int(bucket.scenarios.size())};
        summary.totalAgents += stats.agents;
        summary.totalSkills += stats.skills;
        summary.totalPlugins += stats.plugins;
        summary.totalScenarios += stats.scenarios;
        summary.perNamespace.append({key, stats});
    });
    summary.activeLanguage = _activeLanguage;
    summary.activeMurn = _activeMurnId;
    return summary;
}

void ResourceRegistry::logSummary() const {
    const ResourceInventorySummary s = summary();
    qCInfo(lcVelmoraRegistry).noquote()
        << QStringLiteral(
               "Registry summary: %1 namespaces, %2 agents, %3 skills, %4 plugins, %5 "
               "scenarios")
               .arg(s.namespaceCount)
               .arg(s.totalAgents)
               .arg(s.totalSkills)
               .arg(s.totalPlugins)
               .arg(s.totalScenarios);
    for (const auto& [key, stats] : s.perNamespace) {
        qCDebug(lcVelmoraRegistry).noquote()
            << QStringLiteral("  %1: %2 agents, %3 skills, %4 plugins, %5 scenarios")
                   .arg(key)
                   .arg(stats.agents)
                   .arg(stats.skills)
                   .arg(stats.plugins)
                   .arg(stats.scenarios);
    }
}

}  // namespace velmora
