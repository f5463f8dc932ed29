#pragma once

#include <QList>
#include <utility>

#include "models/agent/agent_schema.h"

namespace models {

// Lists of decoded outputs by integer key, in the order the keys were first inserted.
struct AgentSchemaMap {
    QList<std::pair<qint64, QList<AgentSchema>>> entries;

    // A key already present keeps its place and takes the new list.
    void insert(qint64 key, QList<AgentSchema> list);
    // The list under `key`, or null.
    const QList<AgentSchema>* value(qint64 key) const;
    qsizetype size() const { return entries.size(); }
    bool isEmpty() const { return entries.isEmpty(); }
    bool operator==(const AgentSchemaMap&) const = default;
};

}  // namespace models
