#pragma once

#include <QCoroTask>

#include "framework/core/json/json.h"
#include "velmora/core/skills/velmic_routine.h"

namespace velmora {

// Runs a routine with its parameter values and gives its result; throws to report a failure.
// Whoever registers one runs routines under the tool manager's access policy. UI thread.
class RoutineExecutor {
public:
    virtual ~RoutineExecutor() = default;
    virtual QCoro::Task<framework::Json> execute(VelmicRoutine routine, framework::Json params) = 0;
};

}  // namespace velmora
