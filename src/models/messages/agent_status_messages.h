#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/messages/message_body.h"
#include "models/nodes/agent_node_data.h"

namespace models {

// The chat view publishes these on the app bus ("agentChange", "agentState", "sessionRecord");
// nothing else reads them.

// A change of agents (type 508): who leaves, who takes over.
class AgentChangeMessage final : public MessageBody {
public:
    AgentChangeMessage() : MessageBody(508) {}

    AgentAssistantNodeData leftAgent;
    AgentAssistantNodeData rightAgent;

    static AgentChangeMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The state of an agent node (type 507); "nodeId" is required.
class AgentStateMessage final : public MessageBody {
public:
    AgentStateMessage() : MessageBody(507) {}

    QString status;

    static AgentStateMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A stored session record (type 509).
class SessionRecordMessage final : public MessageBody {
public:
    SessionRecordMessage() : MessageBody(509) {}

    qint64 recordId = 0;
    qint64 textId = 0;
    QString tableName;
    qint64 workflowType = 0;
    qint64 status = 0;

    static SessionRecordMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
