#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <optional>

#include "models/resource/resource_type.h"

namespace velmora {

// One call of a resource (a skill, plug-in, agent or scenario) in a chat session.
struct ResourceCallRecord {
    models::ResourceType type = models::ResourceType::skill;
    QString resourceId;
    QString sessionId;
    std::optional<QString> murnId;
    std::optional<QString> agentId;
    std::optional<std::chrono::microseconds> duration;
    bool succeeded = true;

    bool operator==(const ResourceCallRecord&) const = default;
};

// A node of the causal tree of the calls: a session, an agent below it, a call below that.
struct ResourceCallNode {
    QString label;
    QString key;
    QList<ResourceCallNode> children;
    std::optional<ResourceCallRecord> record;  // set on the nodes of single calls

    bool operator==(const ResourceCallNode&) const = default;
};

}  // namespace velmora
