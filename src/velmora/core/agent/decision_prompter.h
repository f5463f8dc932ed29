#pragma once

#include <QCoroTask>

#include "velmora/core/agent/doom_loop_detector.h"
#include "velmora/core/permission/permission_gate.h"

namespace velmora {

// The questions the agent's stores put to the user, each answered as a task. The UI layer
// registers its implementation in the service locator; stores never open a window themselves,
// and without a registered prompter they take the cautious answer (refuse, stop). UI thread.
class DecisionPrompter {
public:
    virtual ~DecisionPrompter() = default;

    // Whether the user allows what the tool asks to do, once or for the rest of the session.
    virtual QCoro::Task<PermissionAnswer> askPermission(PermissionRequest request) = 0;
    // True when a tool called the same way again and again may run once more.
    virtual QCoro::Task<bool> askDoomLoop(DoomLoopResult result) = 0;
};

}  // namespace velmora
