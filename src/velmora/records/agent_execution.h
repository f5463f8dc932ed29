#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

// A subagent run the chat shows as running.
struct AgentExecution {
    QString agentId;
    QString agentName;
    QDateTime startedAt;  // local time

    bool operator==(const AgentExecution&) const = default;
};

}  // namespace velmora
