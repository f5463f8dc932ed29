#pragma once

#include "velmora/widgets/debug/skills/debug_skill_scope.h"

class QWidget;

namespace velmora {

class AgentExecutionStore;
class MessageStore;

// The session debug dialog of a chat. Registered in the service locator by the app; while none
// is, the chat panel has no debug action. UI thread.
class DebugInfoDialog {
public:
    virtual ~DebugInfoDialog() = default;
    // Shows the dialog modally over the window of `context` and returns at once.
    // `agentExecutionStore` is none without an active sandbox; the stores must outlive the
    // dialog's window.
    virtual void showDebugDialog(QWidget* context, AgentExecutionStore* agentExecutionStore,
                                 MessageStore& messageStore, DebugSkillScope scope) = 0;
};

}  // namespace velmora
