#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "models/messages/agent_process_message.h"

class QVBoxLayout;

namespace framework {
class FilePicker;
}

namespace widgets {

// The finished view of one agent run: the events whose type is in the filter, ordered, each
// output shown as an AgentResponseCard, 4 apart, each handed `picker` (may be null). The kept
// events are filtered and ordered once per new list; the card keeps its own copies, since the
// caller's list grows in place. UI thread.
class AgentResultCard : public QWidget {
    Q_OBJECT
public:
    AgentResultCard(const QList<models::AgentProcessMessage>& processes, double width,
                    std::shared_ptr<framework::FilePicker> picker,
                    QStringList eventFilter = {QStringLiteral("ObjectBoundEvent")},
                    QWidget* parent = nullptr);

    // A list object other than the one shown is filtered, ordered and shown; the same list
    // object again (even grown in place) changes nothing.
    void setProcesses(const QList<models::AgentProcessMessage>& processes);

    // The kept events in display order.
    const QList<models::AgentProcessMessage>& records() const { return _records; }

    // Sorts each run of consecutive responses carrying a generated record section by the
    // section title's place in the record order (titles not in it first), stably.
    static void orderRecords(QList<models::AgentProcessMessage>& records);

private:
    void keep(const QList<models::AgentProcessMessage>& processes);
    void rebuild();

    double _width;
    std::shared_ptr<framework::FilePicker> _picker;
    QStringList _eventFilter;
    const void* _source = nullptr;  // identity only; never read through
    QList<models::AgentProcessMessage> _records;
    QWidget* _body = nullptr;
};

}  // namespace widgets
