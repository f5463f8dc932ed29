#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/messages/agent_process_message.h"
#include "models/messages/message_body.h"

namespace models {

// One agent run (type 545) with its events. `processes` grows in place through `append`; the
// views hold it and choose between the process views and the result card by `goalAchieved`.
class AgentReadyMessage final : public MessageBody {
public:
    AgentReadyMessage() : MessageBody(545) {}

    qint64 style = 1;
    qint64 agentType = 0;
    QList<AgentProcessMessage> processes;
    // Set once the run reached its goal, finished or waits; never cleared. Not decoded.
    bool goalAchieved = false;

    // "author", "id" and "agentType" required; every event decoded with
    // AgentProcessMessage::fromJson. Throws framework::JsonDecodeError as that does.
    static AgentReadyMessage fromJson(const framework::Json& j);
    // The header, style, agentType, the events without their payloads, goalAchieved.
    framework::Json toJson() const override;

    // Adds one event at the end. A result first removes the newest pending start; a response the
    // newest pending request, whose prompt it takes. A goal payload (also of a progress update)
    // or an event that completes the run sets goalAchieved. Never fails.
    void append(AgentProcessMessage event);

    // The goal description of the first goal event, or "任务完成".
    QString goal() const;

    bool operator==(const AgentReadyMessage& other) const;
};

}  // namespace models
