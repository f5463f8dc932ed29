#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "models/messages/agent_process_message.h"

namespace widgets {

// One event of an agent run as shown to the user.
struct AgentProcessTimelineEntry {
    QString icon;  // a kit icon name
    QColor color;
    QString title;
    std::optional<QString> detail;
    bool active = false;  // a request or started sub-task still waiting for its outcome
    QString groupKey;     // consecutive entries with equal keys fold into one group
};

// Consecutive entries of one key: the first of them and how many folded into it (≥ 1).
struct AgentProcessTimelineGroup {
    AgentProcessTimelineEntry entry;
    int count = 1;
};

// A run's groups in brief: how many, whether any is active, and the last few of them.
struct AgentProcessRunSummary {
    int groupCount = 0;
    bool running = false;
    QList<AgentProcessTimelineGroup> lastGroups;
};

class AgentProcessTimelinePresenter {
public:
    // The entry of the event's payload; none for a bound object or an empty payload.
    static std::optional<AgentProcessTimelineEntry> fromMessage(
        const models::AgentProcessMessage& message);

    // The groups of a whole run, in one pass.
    static QList<AgentProcessTimelineGroup> groups(
        const QList<models::AgentProcessMessage>& processes);

    // One pass over the run that folds each event into the last group when their keys are equal
    // (comparing with the last group only), making entries for the last `keepLast` groups alone.
    static AgentProcessRunSummary summarize(const QList<models::AgentProcessMessage>& processes,
                                            int keepLast);
};

}  // namespace widgets
