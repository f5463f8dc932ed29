#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QWidget>
#include <memory>

#include "models/harness/harness_manifest_items.h"

namespace framework {
class BottomSheetOverlay;
}

namespace velmora {

class AgentExecutionStore;
class HarnessStore;

// The body of the agent sheet: a drag handle, the header "选择智能体" with the "Auto" switch
// (toggleAutoMode; the sheet stays open), the auto-mode banner while auto mode is on, and one
// row per picker agent (resolveAgentPickerAgents), named and iconed by its harness policy when
// it has one. A tap on a row, or Enter or Space on the focused row, selects that agent
// (selectBuiltinAgent) and emits agentChosen; Up and Down move the focus between rows.
// Re-renders when the store's auto mode or selected agent change. UI thread.
class AgentSelectorSheetBody : public QWidget {
    Q_OBJECT
public:
    AgentSelectorSheetBody(std::shared_ptr<AgentExecutionStore> store,
                           QMap<QString, models::HarnessAgentPolicy> policies,
                           QWidget* parent = nullptr);

    // Gives the focus to the selected agent's row, else the first.
    void focusSelectedRow();

Q_SIGNALS:
    void agentChosen();

private:
    void render();

    std::shared_ptr<AgentExecutionStore> _store;
    QMap<QString, models::HarnessAgentPolicy> _policies;
    QWidget* _content = nullptr;
    QWidget* _focusRow = nullptr;
};

// Opens the agent sheet over the window of `context` (55 % of its height, dragged between 30 %
// and 80 %), the policies taken from `harness` (none without one) once; completes when it
// closes (an agent tapped, the scrim tapped, Escape, dragged away, or `context` gone).
QCoro::Task<> showAgentSelectorSheet(QWidget* context, std::shared_ptr<AgentExecutionStore> store,
                                     const HarnessStore* harness);

}  // namespace velmora
