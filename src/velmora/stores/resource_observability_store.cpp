#include "velmora/stores/resource_observability_store.h"

#include <algorithm>

namespace velmora {

namespace {

std::optional<QString> dimensionValue(const ResourceCallRecord& record,
                                      ResourceObservabilityStore::Dimension dimension) {
    switch (dimension) {
        case ResourceObservabilityStore::Dimension::session:
            return record.sessionId.isEmpty() ? std::nullopt
                                              : std::optional<QString>(record.sessionId);
        case ResourceObservabilityStore::Dimension::murn:
            return record.murnId;
        case ResourceObservabilityStore::Dimension::agent:
            return record.agentId;
    }
    return std::nullopt;
}

// The child of `nodes` under `key`, appended when missing.
ResourceCallNode& childNode(QList<ResourceCallNode>& nodes, const QString& label,
                            const QString& key) {
    const auto it = std::find_if(nodes.begin(), nodes.end(),
                                 [&](const ResourceCallNode& n) { return n.key == key; });
    if (it != nodes.end()) return *it;
    nodes.append(ResourceCallNode{label, key, {}, std::nullopt});
    return nodes.last();
}

}  // namespace

ResourceObservabilityStore::ResourceObservabilityStore(QObject* parent) : QObject(parent) {}

qint64 ResourceObservabilityStore::succeededCalls() const {
    return std::count_if(_callHistory.begin(), _callHistory.end(),
                         [](const ResourceCallRecord& r) { return r.succeeded; });
}

std::optional<std::chrono::microseconds> ResourceObservabilityStore::averageDuration() const {
    qint64 total = 0;
    qint64 count = 0;
    for (const ResourceCallRecord& record : _callHistory) {
        if (!record.duration) continue;
        total += record.duration->count();
        ++count;
    }
    if (count == 0) return std::nullopt;
    return std::chrono::microseconds(total / count);
}

QMap<models::ResourceType, qint64> ResourceObservabilityStore::statsByType() const {
    QMap<models::ResourceType, qint64> counts;
    for (const ResourceCallRecord& record : _callHistory) ++counts[record.type];
    return counts;
}

QMap<QString, qint64> ResourceObservabilityStore::dimensionCounts(Dimension dimension) const {
    QMap<QString, qint64> counts;
    for (const ResourceCallRecord& record : _callHistory) {
        if (const auto value = dimensionValue(record, dimension)) ++counts[*value];
    }
    return counts;
}

QList<ResourceCallNode> ResourceObservabilityStore::buildCausalTree() const {
    QList<ResourceCallNode> sessions;
    for (const ResourceCallRecord& record : _callHistory) {
        ResourceCallNode& session =
            childNode(sessions, record.sessionId, QStringLiteral("session:") + record.sessionId);
        const QString agent = record.agentId.value_or(QString());
        ResourceCallNode& agentNode =
            childNode(session.children, agent, QStringLiteral("agent:") + agent);
        agentNode.children.append(
            ResourceCallNode{models::resourceTypeName(record.type) + u':' + record.resourceId,
                             record.resourceId,
                             {},
                             record});
    }
    return sessions;
}

void ResourceObservabilityStore::record(const ResourceCallRecord& call) {
    _callHistory.append(call);
    Q_EMIT changed();
}

void ResourceObservabilityStore::dispose() {
    disconnect(this, &ResourceObservabilityStore::changed, nullptr, nullptr);
}

}  // namespace velmora
