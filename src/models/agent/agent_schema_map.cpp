#include "models/agent/agent_schema_map.h"

namespace models {

void AgentSchemaMap::insert(qint64 key, QList<AgentSchema> list) {
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = std::move(list);
            return;
        }
    }
    entries.append({key, std::move(list)});
}

const QList<AgentSchema>* AgentSchemaMap::value(qint64 key) const {
    for (const auto& entry : entries) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

}  // namespace models
