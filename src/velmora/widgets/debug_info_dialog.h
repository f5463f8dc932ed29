#pragma once

#include "velmora/widgets/debug_skill_scope.h"

class QWidget;

namespace velmora {

class AgentExecutionStore;
class MessageStore;

// The session debug dialog of a chat. Registered in the service locator by the debug panels;
// while none is, the chat panel has no debug action. Returns at once. UI thread.
class DebugInfoDialog {
public:
    virtual ~DebugInfoDialog() = default;
    virtual void showDebugDialog(QWidget* context, AgentExecutionStore& agentExecutionStore,
                                 MessageStore& messageStore, DebugSkillScope scope) = 0;
};

}  // namespace velmora
