#include "velmora/core/tool/tools/git_command.h"

#include <QList>
#include <limits>
#include <stdexcept>
#include <utility>

#include "velmora/core/tool/tools/process_runner.h"

namespace velmora {

namespace {

// Settings that would start a program the repository's configuration names, switched off for
// every invocation.
QStringList safeGitOptions() {
    QStringList options = {QStringLiteral("--no-pager")};
    for (const char* setting : {"core.hooksPath=/dev/null", "core.fsmonitor=false",
                                "core.pager=cat", "core.editor=true", "commit.gpgSign=false"}) {
        options << QStringLiteral("-c") << QLatin1String(setting);
    }
    return options;
}

// Runs git once; `settings` reach it (and any git it starts) through GIT_CONFIG_COUNT, which
// takes any key as it is.
QCoro::Task<GitResult> runGitOnce(QStringList arguments, QString directory,
                                  QList<std::pair<QString, QString>> settings = {}) {
    ProcessRequest request;
    request.program = QStringLiteral("git");
    request.arguments = arguments;
    request.workingDirectory = directory;
    request.environment = restrictedEnvironment();
    request.environment.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    request.environment.insert(QStringLiteral("GIT_EDITOR"), QStringLiteral("true"));
    request.environment.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
    if (!settings.isEmpty()) {
        request.environment.insert(QStringLiteral("GIT_CONFIG_COUNT"),
                                   QString::number(settings.size()));
        for (qsizetype i = 0; i < settings.size(); ++i) {
            const QString index = QString::number(i);
            request.environment.insert(QStringLiteral("GIT_CONFIG_KEY_") + index,
                                       settings[i].first);
            request.environment.insert(QStringLiteral("GIT_CONFIG_VALUE_") + index,
                                       settings[i].second);
        }
    }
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

// Settings that empty every filter program the repository's own configuration (its
// .git/config, the files that includes, a worktree's config) defines: .gitattributes may name
// such a filter for any file, and git would run it on add and diff. The user's own and the
// system's filters stay. `listing` is "git config --list --show-scope --name-only -z".
QList<std::pair<QString, QString>> repositoryFilterOverrides(const QString& listing) {
    QList<std::pair<QString, QString>> overrides;
    QStringList drivers;
    const QStringList fields = listing.split(QChar(0));
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i] != u"local" && fields[i] != u"worktree") continue;
        const QString& key = fields[i + 1];
        if (!key.startsWith(QLatin1String("filter.")) || key.count(u'.') < 2) continue;
        const QString driver = key.left(key.lastIndexOf(u'.'));
        if (drivers.contains(driver)) continue;
        drivers.append(driver);
        for (const char* program : {".clean", ".smudge", ".process"})
            overrides.append({driver + QLatin1String(program), QString()});
        overrides.append({driver + QStringLiteral(".required"), QStringLiteral("false")});
    }
    return overrides;
}

}  // namespace

QCoro::Task<GitResult> runGit(QStringList arguments, QString directory) {
    QCoro::Task<GitResult> listing = runGitOnce(
        safeGitOptions() + QStringList{QStringLiteral("config"), QStringLiteral("--list"),
                                       QStringLiteral("--show-scope"),
                                       QStringLiteral("--name-only"), QStringLiteral("-z")},
        directory);
    const GitResult settings = co_await std::move(listing);
    QStringList command = safeGitOptions();
    if (!arguments.isEmpty()) {
        command << arguments.takeFirst();
        if (command.last() == QLatin1String("diff") || command.last() == QLatin1String("log")) {
            command << QStringLiteral("--no-ext-diff") << QStringLiteral("--no-textconv")
                    << QStringLiteral("--ignore-submodules=dirty");
        }
    }
    QCoro::Task<GitResult> running = runGitOnce(command + arguments, directory,
                                                repositoryFilterOverrides(settings.standardOutput));
    co_return co_await std::move(running);
}

}  // namespace velmora
