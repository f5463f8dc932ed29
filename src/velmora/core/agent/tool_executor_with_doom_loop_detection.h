#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/agent/doom_loop_detector.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace velmora {

// Runs one tool call of the interactive chat loop behind a repetition check. On a repeated call
// it awaits the owner's decision: anything but true stops the call with an error result that
// halts the conversation ("User stopped execution"); true runs it. A throwing run becomes an
// error result that goes back to the model. The history spans all calls until clearHistory.
// UI thread only.
class ToolExecutorWithDoomLoopDetection {
public:
    using Decision = std::function<QCoro::Task<bool>(DoomLoopResult)>;
    using Run = std::function<QCoro::Task<std::optional<ToolExecutionResult>>()>;

    explicit ToolExecutorWithDoomLoopDetection(Decision onDoomLoopDetected);

    // The run's result (which may be none), or the error result built here.
    QCoro::Task<std::optional<ToolExecutionResult>> executeWithDetection(framework::Json arguments,
                                                                         Run execute,
                                                                         QString toolName);
    void clearHistory();

    const DoomLoopDetector& detector() const { return _detector; }

private:
    DoomLoopDetector _detector;
    Decision _onDoomLoopDetected;
};

}  // namespace velmora
