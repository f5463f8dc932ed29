#include "velmora/core/tool/tools/git_command.h"

#include <limits>
#include <stdexcept>

#include "velmora/core/tool/tools/process_runner.h"

namespace velmora {

QCoro::Task<GitResult> runGit(QStringList arguments, QString directory) {
    ProcessRequest request;
    request.program = QStringLiteral("git");
    request.arguments =
        QStringList{QStringLiteral("-c"), QStringLiteral("core.hooksPath=/dev/null")} + arguments;
    request.workingDirectory = directory;
    request.environment = restrictedEnvironment();
    request.environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    request.timeout = kGitTimeout;
    request.standardOutputLimit = std::numeric_limits<qsizetype>::max();
    request.standardErrorLimit = std::numeric_limits<qsizetype>::max();
    QCoro::Task<ProcessOutcome> running = runProcess(std::move(request));
    const ProcessOutcome outcome = co_await std::move(running);
    switch (outcome.end) {
        case ProcessOutcome::End::failedToStart:
            throw std::runtime_error(outcome.failure.toStdString());
        case ProcessOutcome::End::cancelled:
            throw std::runtime_error("cancelled");
        case ProcessOutcome::End::timedOut:
            throw std::runtime_error(
                QStringLiteral("timed out after %1ms").arg(kGitTimeout.count()).toStdString());
        case ProcessOutcome::End::exited:
            break;
    }
    co_return GitResult{outcome.exitCode, outcome.standardOutput.kept, outcome.standardError.kept};
}

}  // namespace velmora
