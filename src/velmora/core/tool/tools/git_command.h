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

// Runs git directly with `arguments` in `directory`, GIT_TERMINAL_PROMPT=0 and the allow-listed
// environment, under kGitTimeout (its process group is stopped when the limit passes). No
// program that the repository's configuration or .gitattributes names ever runs: hooks,
// fsmonitor, pager, editor and commit signing are off, the filters the repository's own
// configuration defines are emptied (found by a "git config --list" first), and a "diff" or
// "log" runs without external diff, text conversion or a look into submodules' work trees.
// Throws std::runtime_error "timed out after 120000ms", or the reason git did not start. UI
// thread.
QCoro::Task<GitResult> runGit(QStringList arguments, QString directory);

}  // namespace velmora
