#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "models/harness/harness_package_records.h"

namespace models {
class HarnessApi;
}

namespace velmora {

// How well the package registry holds what a policy item names.
enum class RegistryMatchState { exact, nameOnly, none };

enum class HarnessRegistryKind { plugin, skill, scenario };

// The registry lists of one load, indexed by trimmed id once, so that matching an item is a
// lookup. All comparisons are exact texts after trimming; letter case counts.
class HarnessRegistryIndex {
public:
    HarnessRegistryIndex() = default;
    HarnessRegistryIndex(const QList<models::HarnessPluginPackage>& plugins,
                         const QList<models::HarnessSkillPackage>& skills,
                         const QList<models::HarnessScenarioPackage>& scenarios,
                         const QList<models::HarnessAgentResource>& agents);

    // Exact when one entry of the id also has the version and the group (each skipped when the
    // item leaves it empty), name only when entries of the id exist, none otherwise.
    RegistryMatchState resolvePluginRegistryState(const QString& id, const QString& version,
                                                  const QString& groupId) const;
    RegistryMatchState resolveSkillRegistryState(const QString& id, const QString& version,
                                                 const QString& groupId) const;
    RegistryMatchState resolveScenarioRegistryState(const QString& id, const QString& version,
                                                    const QString& groupId) const;
    // An empty name is exact as soon as the id is known.
    RegistryMatchState resolveAgentRegistryState(const QString& agentId,
                                                 const QString& agentName) const;

    struct Entry {
        QString version;
        QString groupId;
    };
    using Entries = QHash<QString, QList<Entry>>;

private:
    Entries _plugins;
    Entries _skills;
    Entries _scenarios;
    QHash<QString, QList<QString>> _agentNames;
};

// The registry asked by id for the items the loaded lists lack: one request per kind and
// "id|version" until clear(); a pending or failed lookup shows none. UI thread.
class HarnessRegistryLookups : public QObject {
    Q_OBJECT
public:
    explicit HarnessRegistryLookups(std::shared_ptr<models::HarnessApi> api,
                                    QObject* parent = nullptr);

    // The state to show for the item; starts the lookup when its key is new. An empty id is none
    // and asks nothing.
    RegistryMatchState resolveRegistryStateAsync(HarnessRegistryKind kind, const QString& id,
                                                 const QString& version);
    // Forgets every lookup; replies of earlier lookups are dropped.
    void clear();

Q_SIGNALS:
    // A lookup ended with a state: the cards of `key` repaint.
    void lookupFinished(velmora::HarnessRegistryKind kind, const QString& key);

private:
    QCoro::Task<std::optional<RegistryMatchState>> lookUp(HarnessRegistryKind kind, QString id,
                                                          QString version);

    struct Lookup {
        bool pending = true;
        RegistryMatchState state = RegistryMatchState::none;
    };
    std::shared_ptr<models::HarnessApi> _api;
    QHash<HarnessRegistryKind, QHash<QString, Lookup>> _lookups;
    int _generation = 0;
};

}  // namespace velmora
