#include <QStringList>

#include "quintarel/pages/murn_chat_page/murn_chat_log.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"

namespace quintarel {

namespace {

constexpr int kMurnLoggedSkillNames = 5;

QStringList pageAgentIds(const QList<velmora::VelmicAgent>& agents) {
    QStringList ids;
    for (const velmora::VelmicAgent& agent : agents) ids << agent.id;
    return ids;
}

}  // namespace

void _MurnChatPageState::_activateMurnContext() {
    const std::shared_ptr<velmora::ResourceRegistry> resources = _services.resources;
    if (!resources || !_murn) return;
    resources->activateMurn(_murn->dir);
    if (_messageStore) _messageStore->toolManager()->setMurnId(_murn->dir);
    velmora::ActiveLookup lookup;
    lookup.murnId = _murn->dir;
    const QList<velmora::SkillInfo> skills = resources->activeSkills(lookup);
    QStringList names;
    for (qsizetype i = 0; i < skills.size() && i < kMurnLoggedSkillNames; ++i)
        names << skills[i].name;
    murnLog().info(QStringLiteral("MurnChat: murn context activated → ") + _murn->dir +
                   QStringLiteral(" | skills=") + QString::number(skills.size()) +
                   QStringLiteral(" [") + names.join(QStringLiteral(", ")) +
                   (skills.size() > kMurnLoggedSkillNames ? QStringLiteral("...") : QString()) +
                   QStringLiteral("]"));
}

void _MurnChatPageState::_loadMurnAgentsFromRegistry() {
    const std::shared_ptr<velmora::ResourceRegistry> resources = _services.resources;
    if (!resources || !_murn || !_agentExecutionStore) return;
    if (!resources->isPreloaded()) {
        murnLog().warning(
            QStringLiteral("MurnChat: ResourceRegistry not preloaded yet, skipping agent load"));
        return;
    }
    const QString key = QStringLiteral("murn:") + _murn->dir;
    const auto inventory = resources->fullInventory();
    QStringList keys;
    for (const auto& [name, bucket] : inventory) keys << name;
    murnLog().info(QStringLiteral("MurnChat: looking for murn namespace key=") + key +
                   QStringLiteral(" murn.id=") + QString::number(_murn->id) +
                   QStringLiteral(" murn.dirName=") + _murn->dir +
                   QStringLiteral(" available keys: ") + keys.join(QStringLiteral(", ")));

    std::optional<velmora::NamespacedResources> bucket;
    QStringList murnKeys;
    for (const auto& [name, resources] : inventory) {
        if (name == key) bucket = resources;
        if (name.startsWith(QStringLiteral("murn:"))) murnKeys << name;
    }
    if (!bucket) {
        // Another Murn's agents are taken only when no other choice exists: with several
        // namespaces any pick could be the wrong Murn's.
        if (murnKeys.size() == 1) {
            for (const auto& [name, resources] : inventory) {
                if (name == murnKeys.first()) bucket = resources;
            }
            murnLog().warning(QStringLiteral("MurnChat: exact key ") + key +
                              QStringLiteral(" not found, but found murn namespace ") +
                              murnKeys.first() + QStringLiteral(" (agents=") +
                              QString::number(bucket->agents.size()) + QStringLiteral(", skills=") +
                              QString::number(bucket->skills().size()) + QStringLiteral(")"));
        } else if (murnKeys.size() > 1) {
            murnLog().warning(QStringLiteral("MurnChat: exact key ") + key +
                              QStringLiteral(" not found, and several murn namespaces exist (") +
                              murnKeys.join(QStringLiteral(", ")) +
                              QStringLiteral("): no agents loaded"));
            return;
        } else {
            murnLog().warning(
                QStringLiteral("MurnChat: no murn namespace found at all. murn.dirName=") +
                _murn->dir + QStringLiteral(", all keys: ") + keys.join(QStringLiteral(", ")));
            return;
        }
    }
    murnLog().info(QStringLiteral("MurnChat: bucket has ") +
                   QString::number(bucket->agents.size()) + QStringLiteral(" agents: ") +
                   pageAgentIds(bucket->agents).join(QStringLiteral(", ")));

    velmora::AgentRegistry& agents = *_agentExecutionStore->agentRegistry();
    QSet<QString> round;
    QList<velmora::VelmicAgent> added;
    QList<velmora::VelmicAgent> updated;
    for (const velmora::VelmicAgent& agent : bucket->agents) {
        const bool held = agents.getAgent(agent.id).has_value();
        if (held && !_loadedMurnAgentIds.contains(agent.id)) {
            murnLog().debug(QStringLiteral("MurnChat: agent already registered: ") + agent.id);
            continue;
        }
        round.insert(agent.id);
        agents.registerAgent(agent);
        (held ? updated : added) << agent;
    }
    QSet<QString> removed;
    for (const QString& id : std::as_const(_loadedMurnAgentIds)) {
        if (round.contains(id)) continue;
        removed.insert(id);
        agents.unregisterAgent(id);
    }
    _loadedMurnAgentIds = round;
    if (!added.isEmpty() || !updated.isEmpty() || !removed.isEmpty()) {
        _agentExecutionStore->applyAgentListChanges(removed, updated, added);
        murnLog().info(QStringLiteral("MurnChat: murn agents synced (added=") +
                       QString::number(added.size()) + QStringLiteral(", updated=") +
                       QString::number(updated.size()) + QStringLiteral(", removed=") +
                       QString::number(removed.size()) + QStringLiteral(")"));
    }
    const QList<velmora::VelmicAgent> all = agents.getAllAgents();
    murnLog().info(QStringLiteral("MurnChat: agentRegistry now has ") +
                   QString::number(all.size()) + QStringLiteral(" total agents: ") +
                   pageAgentIds(all).join(QStringLiteral(", ")));
}

}  // namespace quintarel
