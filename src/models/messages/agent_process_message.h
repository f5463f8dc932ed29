#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "framework/core/json/json.h"
#include "models/agent/data/action_execution_result.h"
#include "models/agent/data/action_execution_start.h"
#include "models/agent/data/goal_achieved.h"
#include "models/agent/data/llm_request.h"
#include "models/agent/data/llm_response.h"
#include "models/agent/data/object_bound.h"
#include "models/agent/data/plan_formulated.h"
#include "models/agent/data/process_empty.h"
#include "models/messages/message_body.h"

namespace models {

// The payload of one agent process event, chosen by its event type.
using AgentProcessData =
    std::variant<ProcessEmpty, PlanFormulated, GoalAchieved, ActionExecutionStart,
                 ActionExecutionResult, LlmRequest, LlmResponse, ObjectBound>;

// One event of an agent run (type 544). Its id is the id of the run it belongs to.
class AgentProcessMessage final : public MessageBody {
public:
    AgentProcessMessage() : MessageBody(544) {}

    qint64 agentType = 0;
    QString eventType;
    QString response;
    QString schema;  // the upper-case name of the output the event carries
    // Decoded by eventType; never written and not compared.
    AgentProcessData data;

    // The header (author and id optional) and the fields, then the payload: a "data" that is not
    // an object gives ProcessEmpty, else the record eventType names (ProcessEmpty for an unknown
    // one). A response or bound object also gets the output that the schema decoder makes from
    // `schema` and the whole message. Throws framework::JsonDecodeError for a field or payload of
    // the wrong kind, or an output that does not decode. Pure; any thread.
    static AgentProcessMessage fromJson(const framework::Json& j);
    // The header and the fields, without the payload.
    framework::Json toJson() const override;

    template <class T>
    const T* dataAs() const {
        return std::get_if<T>(&data);
    }

    // The event ends the current run: goal achieved, process finished or waiting.
    bool completesCurrentRun() const;

    // Removes the newest pending event that a result of `eventName`'s pair answers: the newest
    // ActionExecutionStart for "ActionExecutionStartEvent", the newest LlmRequest for
    // "LlmRequestEvent", whose prompt it returns. Any other name, an empty list or no such event
    // removes nothing and returns an empty text.
    static QString switchRemoveEvent(QList<AgentProcessMessage>& processes,
                                     const QString& eventName);

    bool operator==(const AgentProcessMessage& other) const;
};

}  // namespace models
