#pragma once

#include <QString>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/zareve_task_launcher.h"

namespace velmora {
struct ToolAccessPolicy;
}

namespace agent_benches {

// The access policy installed before each bench message: the Chinese publisher batch policy for
// that strategy, else the authoring policy.
velmora::ToolAccessPolicy zareveBenchMessagePolicy(bool chinesePublisherBatch);
// The starter task of a library (goal and template).
QString zareveStarterGoal(const KnowledgeLibrary& library);
ZareveTaskTemplate zareveStarterTemplate(const KnowledgeLibrary& library);
// <workspace>/runs/zareve-task-plan.json.
QString zareveTaskPlanPath(const QString& workspacePath);

}  // namespace agent_benches
