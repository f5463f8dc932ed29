#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>

namespace velmora {

struct GitResult {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// The time limit of one git invocation.
inline constexpr std::chrono::milliseconds kGitTimeout{120000};

// Runs git directly with `arguments` in `directory`, hooks switched off ("-c
// core.hooksPath=/dev/null" first), GIT_TERMINAL_PROMPT=0 and the allow-listed environment,
// under kGitTimeout (its process group is stopped when the limit passes). Throws
// std::runtime_error "timed out after 120000ms", or the reason git did not start. UI thread.
QCoro::Task<GitResult> runGit(QStringList arguments, QString directory);

}  // namespace velmora
