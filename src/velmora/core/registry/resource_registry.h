#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "models/resource/resource.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/registry/namespaced_resources.h"
#include "velmora/core/registry/resource_edge.h"
#include "velmora/core/registry/resource_inventory_summary.h"
#include "velmora/core/registry/resource_namespace.h"
#include "velmora/core/scenario/scenario_resources.h"
#include "velmora/core/utils/insertion_ordered_map.h"

namespace velmora {

class PluginLoader;
class UnifiedPathService;

// The process-wide catalogue of agents, skills, plug-ins, scenarios and knowledge bases: the
// buckets as the namespace loads read them from disk, and a graph of resource nodes indexed by
// URN text with exposes and requires edges. Created by the post-login step and registered as a
// singleton. Every public mutation ends with changed() (direct connections: listeners run inside
// the mutating call). UI thread only; lookups never fail.
class ResourceRegistry : public QObject, public ScenarioResources {
    Q_OBJECT
public:
    ResourceRegistry(UnifiedPathService& paths, std::shared_ptr<PluginLoader> pluginLoader,
                     QObject* parent = nullptr);
    ~ResourceRegistry() override;

    // Indexes one resource (replacing one of the same URN) and builds its edges; notifies.
    void registerResource(std::shared_ptr<models::Resource> resource);
    // Indexes the whole list before building any edge, so a requirement reaches a provider later
    // in the list; notifies, also for an empty list.
    void registerAll(const QList<std::shared_ptr<models::Resource>>& resources);
    // Keeps the first agent of an id; notifies when it was added.
    void registerRuntimeAgent(const VelmicAgent& agent);

    // The registered targets of the URN's exposes edges, once per edge.
    QList<std::shared_ptr<models::Resource>> exposedBy(const models::ResourceUrn& urn) const;
    // Every indexed resource of the type, in index order.
    QList<std::shared_ptr<models::Resource>> byType(models::ResourceType type) const;
    // Every indexed resource whose manifest provides the capability (exact text), disabled ones
    // included, in index order.
    QList<std::shared_ptr<models::Resource>> providingCapability(const QString& capability) const;
    // The resource indexed under the URN text, or nullptr.
    std::shared_ptr<models::Resource> resourceAt(const QString& urn) const;
    // The outgoing edges of the URN, in the order they were added.
    QList<ResourceEdge> outgoingEdges(const QString& urn) const;

    // System bucket, account bucket, Murn bucket (when a Murn id results); never de-duplicated.
    QList<SkillInfo> activeSkills(const ActiveLookup& lookup = {}) const override;
    // As activeSkills, then every runtime agent.
    QList<VelmicAgent> activeAgents(const ActiveLookup& lookup = {}) const override;
    // System and account buckets; never a Murn's.
    QList<VelmicPlugin> activePlugins(const std::optional<QString>& language = {}) const;
    // System bucket of the active language, account bucket, active Murn's bucket.
    QList<VelmicScenario> activeScenarios(bool includeActiveMurn = true) const override;
    QList<SkillInfo> murnInstalledSkills(const QString& murnId) const;
    // A copy of the buckets in insertion order.
    QList<std::pair<QString, NamespacedResources>> fullInventory() const;
    // The bucket under the namespace's key, or none.
    std::optional<NamespacedResources> bucket(const ResourceNamespace& ns) const;

    // Notifies unless unchanged; a Murn without a bucket is activated with a warning.
    void activateMurn(const QString& murnId);
    void activateLanguage(const QString& language);
    QString activeLanguage() const { return _activeLanguage; }
    std::optional<QString> activeMurnId() const { return _activeMurnId; }
    bool isPreloaded() const { return _isPreloaded; }

    // Loads the system namespace of every language found under <system>/<merchant> (the active
    // language added), the account namespace and every Murn under <account>/murns; notifies
    // once. Never fails: a failing namespace is logged and left empty.
    QCoro::Task<> preloadAll(QString accountId, QString merchant);
    // Loads that namespace again (remembered account and merchant); notifies.
    QCoro::Task<> reloadNamespace(ResourceNamespace ns);
    // Loads a Murn's namespace again; notifies. A Murn id that is no safe folder name is refused
    // with a warning (nothing loaded, no notification).
    QCoro::Task<> reloadMurnNamespace(QString accountId, QString murnId);
    // Back to the initial state except the remembered merchant; notifies.
    void reset();
    ResourceInventorySummary summary() const;
    int nodeCount() const { return int(_resourcesByUrn.size()); }
    int edgeCount() const;

Q_SIGNALS:
    void changed();

private:
    using EdgeSet = QList<std::shared_ptr<ResourceEdge>>;

    void indexResource(const std::shared_ptr<models::Resource>& resource);
    void registerBatch(const QList<std::shared_ptr<models::Resource>>& resources);
    void buildEdges(const models::Resource& resource);
    void removeEdgesFrom(const QString& urn);
    const NamespacedResources* bucketAt(const QString& key) const;

    QCoro::Task<> loadSystemNamespace(QString merchant, QString language);
    QCoro::Task<> loadAccountNamespace(QString accountId);
    QCoro::Task<> loadMurnNamespace(QString accountId, QString murnId);
    QCoro::Task<QList<VelmicPlugin>> loadPluginsFromDir(QString directory);
    QCoro::Task<QList<VelmicAgent>> loadAgentsFromDir(QString directory);
    QCoro::Task<QList<VelmicScenario>> loadScenariosFromDir(QString directory);
    QList<QString> discoverLanguages(const QString& merchant) const;
    QList<QString> discoverMurns(const QString& accountId) const;
    void storeAndRegister(const QString& key, NamespacedResources bucket,
                          QList<std::shared_ptr<models::Resource>> nodes);
    void logSummary() const;

    UnifiedPathService& _paths;
    std::shared_ptr<PluginLoader> _pluginLoader;
    InsertionOrderedMap<NamespacedResources> _namespaces;
    QString _activeLanguage = QStringLiteral("zh");
    std::optional<QString> _activeMurnId;
    bool _isPreloaded = false;
    InsertionOrderedMap<std::shared_ptr<models::Resource>> _resourcesByUrn;
    QHash<QString, std::shared_ptr<models::Resource>> _latestByKey;
    QHash<QString, EdgeSet> _outgoingEdges;
    QHash<QString, EdgeSet> _incomingEdges;
    InsertionOrderedMap<VelmicAgent> _runtimeAgents;
    QString _accountId;
    QString _merchant;
};

}  // namespace velmora
