#pragma once

#include "velmora/core/agent/decision_prompter.h"

namespace velmora {

// The application's prompter: the permission dialog and the doom-loop dialog over the current
// window. UI thread only.
class DialogDecisionPrompter : public DecisionPrompter {
public:
    QCoro::Task<PermissionAnswer> askPermission(PermissionRequest request) override;
    QCoro::Task<bool> askDoomLoop(DoomLoopResult result) override;
};

}  // namespace velmora
