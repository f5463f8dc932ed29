#include "velmora/widgets/decision/dialog_decision_prompter.h"

#include "velmora/widgets/decision/doom_loop_dialog.h"
#include "velmora/widgets/decision/permission_dialog.h"

namespace velmora {

QCoro::Task<PermissionAnswer> DialogDecisionPrompter::askPermission(PermissionRequest request) {
    return PermissionDialog::ask(std::move(request));
}

QCoro::Task<bool> DialogDecisionPrompter::askDoomLoop(DoomLoopResult result) {
    return DoomLoopDialog::ask(std::move(result));
}

}  // namespace velmora
