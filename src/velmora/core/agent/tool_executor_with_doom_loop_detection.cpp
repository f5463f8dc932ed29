#include "velmora/core/agent/tool_executor_with_doom_loop_detection.h"

#include "framework/core/errors.h"
#include "velmora/core/agent/agent_logging.h"

namespace velmora {

ToolExecutorWithDoomLoopDetection::ToolExecutorWithDoomLoopDetection(Decision onDoomLoopDetected)
    : _onDoomLoopDetected(std::move(onDoomLoopDetected)) {}

QCoro::Task<std::optional<ToolExecutionResult>>
ToolExecutorWithDoomLoopDetection::executeWithDetection(framework::Json arguments, Run execute,
                                                        QString toolName) {
    if (const std::optional<DoomLoopResult> loop = _detector.checkToolCall(arguments, toolName)) {
        qCWarning(lcVelmoraAgent) << "🔄 Doom loop detected before execution";
        qCWarning(lcVelmoraAgent).noquote() << QStringLiteral("Tool: ") + toolName;
        qCWarning(lcVelmoraAgent).noquote()
            << QStringLiteral("Count: %1/%2").arg(loop->count).arg(loop->threshold);
        QCoro::Task<bool> decision = _onDoomLoopDetected(*loop);
        const bool goOn = co_await std::move(decision);
        if (!goOn) {
            qCInfo(lcVelmoraAgent) << "User chose to stop execution";
            co_return ToolExecutionResult::error(
                QStringLiteral("User stopped execution"),
                QStringLiteral("Execution stopped due to doom loop: ") + loop->description(),
                ToolErrorContinuation::haltConversation);
        }
        qCInfo(lcVelmoraAgent) << "User chose to continue despite doom loop";
    }
    qCInfo(lcVelmoraAgent).noquote() << QStringLiteral("✅ Executing tool: ") + toolName;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<ToolExecutionResult>> run = execute();
        co_return co_await std::move(run);
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = framework::errorText(failure);
    qCCritical(lcVelmoraAgent).noquote()
        << QStringLiteral("Tool execution failed: ") + toolName + QStringLiteral(": ") + text;
    co_return ToolExecutionResult::error(text,
                                         QStringLiteral("Tool execution failed: ") + toolName);
}

void ToolExecutorWithDoomLoopDetection::clearHistory() {
    _detector.clear();
    qCDebug(lcVelmoraAgent) << "Doom loop detection history cleared";
}

}  // namespace velmora
