#pragma once

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "framework/platform/cancel_token.h"

namespace velmora {

class FolderConfinement;

// One output stream of a run: its first `limit` characters (UTF-16 code units of the text
// decoded as UTF-8, invalid bytes as replacement characters) and the length of the whole text.
struct CapturedOutput {
    QString kept;
    qsizetype length = 0;
};

struct ProcessRequest {
    QString program;  // found on the search path
    QStringList arguments;
    QString workingDirectory;
    QProcessEnvironment environment;
    std::chrono::milliseconds timeout{120000};
    qsizetype standardOutputLimit = 0;
    qsizetype standardErrorLimit = 0;
    framework::CancelToken cancel;
    // Applied in the program's process before it starts; a process that the kernel refuses it
    // ends with 126 instead of running unconfined.
    std::shared_ptr<const FolderConfinement> confinement;
};

struct ProcessOutcome {
    enum class End { exited, timedOut, cancelled, failedToStart };
    End end = End::exited;
    // The exit code; minus the signal's number for a program that a signal ended.
    int exitCode = 0;
    CapturedOutput standardOutput;
    CapturedOutput standardError;
    // Why the program did not start.
    QString failure;
};

// Runs a program directly (no shell) as the leader of a new process group, with the null
// device as standard input and without the right to trace other processes (which a privileged
// user would otherwise hand on). Both streams are decoded as they arrive; beyond its limit a stream
// is only counted, so memory stays bounded whatever the program prints. When the time limit
// passes or `cancel` is tripped, the whole group gets SIGTERM and, if any of it is left 2 s
// later, SIGKILL; the run ends once the program has exited. Never throws for the program's
// sake. UI thread.
QCoro::Task<ProcessOutcome> runProcess(ProcessRequest request);

// The application's environment reduced to PATH, HOME, USER, LOGNAME, SHELL, LANG, the POSIX
// locale categories (LC_ALL, LC_CTYPE, … LC_IDENTIFICATION; no other LC_ name), TZ, TMPDIR and
// TERM, so that no secret of the application reaches a command.
QProcessEnvironment restrictedEnvironment();

}  // namespace velmora
