#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velmora {

// Where in a run an observation was made.
enum class AgentObservationPoint { start, iteration, tool, end };

// One observation of an agent run. `detail` by point: the input at the start, none for an
// iteration, for a tool call the failure text (none when it succeeded), the error at the end.
struct AgentExecutionObservation {
    AgentObservationPoint point = AgentObservationPoint::start;
    QDateTime timestamp;  // local time
    QString toolCallId;   // tool observations only
    std::optional<QString> detail;
};

// Receives the observations of the runs it is handed to, on the UI thread.
class AgentExecutionObserver {
public:
    virtual ~AgentExecutionObserver() = default;
    virtual void observe(const AgentExecutionObservation& observation) = 0;
};

}  // namespace velmora
