#include "widgets/agent/agent_result_card.h"

#include <QVBoxLayout>
#include <algorithm>

#include "framework/constants/code_labels.h"
#include "models/agent/record/record_generate_result.h"
#include "widgets/agent/agent_response_card.h"
#include "widgets/agent/common/card_widgets.h"

namespace widgets {

namespace {

const models::AgentSchema* outputOf(const models::AgentProcessMessage& message) {
    if (const auto* response = message.dataAs<models::LlmResponse>()) {
        return response->schema ? &*response->schema : nullptr;
    }
    if (const auto* bound = message.dataAs<models::ObjectBound>()) {
        return bound->schema ? &*bound->schema : nullptr;
    }
    return nullptr;
}

// The section a record orders by, or null when it does not take part in ordering.
const models::RecordGenerateResult* orderedSection(const models::AgentProcessMessage& message) {
    if (message.eventType != u"LlmResponseEvent") return nullptr;
    const models::AgentSchema* output = outputOf(message);
    return output ? output->as<models::RecordGenerateResult>() : nullptr;
}

}  // namespace

AgentResultCard::AgentResultCard(const QList<models::AgentProcessMessage>& processes, double width,
                                 std::shared_ptr<framework::FilePicker> picker,
                                 QStringList eventFilter, QWidget* parent)
    : QWidget(parent),
      _width(width),
      _picker(std::move(picker)),
      _eventFilter(std::move(eventFilter)) {
    keep(processes);
}

void AgentResultCard::setProcesses(const QList<models::AgentProcessMessage>& processes) {
    if (&processes == _source) return;
    keep(processes);
}

void AgentResultCard::keep(const QList<models::AgentProcessMessage>& processes) {
    _source = &processes;
    _records.clear();
    for (const models::AgentProcessMessage& message : processes) {
        if (_eventFilter.contains(message.eventType)) _records.append(message);
    }
    orderRecords(_records);
    rebuild();
}

void AgentResultCard::orderRecords(QList<models::AgentProcessMessage>& records) {
    if (records.isEmpty()) return;
    const QStringList order = framework::RecordProp::orderList();
    const auto key = [&](const models::AgentProcessMessage& message) {
        return order.indexOf(orderedSection(message)->title);
    };
    auto runStart = records.begin();
    while (runStart != records.end()) {
        runStart = std::find_if(runStart, records.end(),
                                [](const auto& message) { return orderedSection(message); });
        const auto runEnd = std::find_if(
            runStart, records.end(), [](const auto& message) { return !orderedSection(message); });
        std::stable_sort(runStart, runEnd,
                         [&](const auto& a, const auto& b) { return key(a) < key(b); });
        runStart = runEnd;
    }
}

void AgentResultCard::rebuild() {
    auto* column = new QWidget;
    auto* layout = cardColumn(column, 4);
    for (const models::AgentProcessMessage& message : _records) {
        if (const models::AgentSchema* output = outputOf(message)) {
            layout->addWidget(new AgentResponseCard(*output, _width, _picker));
        }
    }
    _body = setCardBody(this, _body, column);
}

}  // namespace widgets
