#include "velmora/core/tool/tools/process_runner.h"

#include <signal.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/prctl.h>
#endif

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "framework/platform/completer.h"
#include "velmora/core/tool/tools/folder_confinement.h"

namespace velmora {

namespace {

constexpr auto kGraceBeforeKill = std::chrono::seconds(2);
constexpr auto kGroupPoll = std::chrono::milliseconds(50);

// How many bytes at the end of `bytes` begin a UTF-8 sequence whose continuation bytes have not
// arrived yet.
qsizetype incompleteUtf8Tail(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) continue;
        const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// Decodes one stream block by block, keeping its first `limit` characters and counting all.
class StreamCollector {
public:
    explicit StreamCollector(qsizetype limit) : _limit(std::max<qsizetype>(limit, 0)) {}

    void add(const QByteArray& bytes) {
        if (bytes.isEmpty()) return;
        _pending += bytes;
        const qsizetype tail = incompleteUtf8Tail(_pending);
        take(QString::fromUtf8(_pending.constData(), _pending.size() - tail));
        _pending = _pending.right(tail);
    }
    CapturedOutput finish() {
        if (!_pending.isEmpty()) take(QString::fromUtf8(_pending));
        _pending.clear();
        return _output;
    }

private:
    void take(const QString& text) {
        _output.length += text.size();
        const qsizetype room = _limit - _output.kept.size();
        if (room > 0) _output.kept += text.left(room);
    }

    qsizetype _limit;
    QByteArray _pending;
    CapturedOutput _output;
};

struct ProcessDeleter {
    void operator()(QProcess* process) const {
        process->disconnect();
        process->deleteLater();
    }
};

struct RunState {
    RunState(qsizetype outLimit, qsizetype errLimit) : out(outLimit), err(errLimit) {}

    std::unique_ptr<QProcess, ProcessDeleter> process{new QProcess};
    StreamCollector out;
    StreamCollector err;
    ProcessOutcome outcome;
    framework::Completer<bool> done;
    QTimer limitTimer;
    QTimer pollTimer;
    QTimer killTimer;
    framework::CancelToken::Subscription cancelSubscription;
    qint64 group = 0;
    bool exited = false;
    bool stopping = false;
    bool groupKilled = false;
    bool settled = false;

    bool groupAlive() const { return group > 0 && ::kill(static_cast<pid_t>(-group), 0) == 0; }

    void stop(ProcessOutcome::End why) {
        if (stopping || exited) return;
        stopping = true;
        outcome.end = why;
        group = process->processId();
        if (group > 0) ::kill(static_cast<pid_t>(-group), SIGTERM);
        killTimer.start(kGraceBeforeKill);
        pollTimer.start(kGroupPoll);
    }
    void killGroup() {
        if (group > 0) ::kill(static_cast<pid_t>(-group), SIGKILL);
        groupKilled = true;
        settle();
    }
    // Ends the run once the program has exited and, after a stop, its group is gone.
    void settle() {
        if (!exited || settled) return;
        if (stopping && !groupKilled && groupAlive()) return;
        settled = true;
        limitTimer.stop();
        pollTimer.stop();
        killTimer.stop();
        outcome.standardOutput = out.finish();
        outcome.standardError = err.finish();
        // The waiting coroutine resumes from the event loop, never inside a QProcess signal.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [waiter = done]() mutable { waiter.complete(true); },
            Qt::QueuedConnection);
    }
};

}  // namespace

QCoro::Task<ProcessOutcome> runProcess(ProcessRequest request) {
    if (request.cancel.isCancelled()) {
        ProcessOutcome cancelled;
        cancelled.end = ProcessOutcome::End::cancelled;
        co_return cancelled;
    }
    auto state =
        std::make_shared<RunState>(request.standardOutputLimit, request.standardErrorLimit);
    RunState* run = state.get();
    QProcess* process = run->process.get();
    process->setProgram(request.program);
    process->setArguments(request.arguments);
    process->setWorkingDirectory(request.workingDirectory);
    process->setProcessEnvironment(request.environment);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setChildProcessModifier([confinement = request.confinement] {
        ::setsid();
#ifdef Q_OS_LINUX
        // Started by a privileged user, the program could still trace the application or read
        // its memory: it never keeps that right. Refused without privilege, where it has none.
        ::prctl(PR_CAPBSET_DROP, CAP_SYS_PTRACE, 0, 0, 0);
#endif
        if (confinement && !confinement->restrictSelf()) {
            static constexpr char kRefused[] = "the command could not be confined\n";
            [[maybe_unused]] const ssize_t written =
                ::write(STDERR_FILENO, kRefused, sizeof kRefused - 1);
            ::_exit(126);
        }
    });

    QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                     [run] { run->out.add(run->process->readAllStandardOutput()); });
    QObject::connect(process, &QProcess::readyReadStandardError, process,
                     [run] { run->err.add(run->process->readAllStandardError()); });
    QObject::connect(process, &QProcess::finished, process,
                     [run](int code, QProcess::ExitStatus status) {
                         run->out.add(run->process->readAllStandardOutput());
                         run->err.add(run->process->readAllStandardError());
                         run->outcome.exitCode = status == QProcess::CrashExit ? -code : code;
                         run->exited = true;
                         run->settle();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [run](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart || run->exited) return;
                         run->outcome.end = ProcessOutcome::End::failedToStart;
                         run->outcome.failure = run->process->errorString();
                         run->exited = true;
                         run->settle();
                     });
    run->limitTimer.setSingleShot(true);
    QObject::connect(&run->limitTimer, &QTimer::timeout, process,
                     [run] { run->stop(ProcessOutcome::End::timedOut); });
    run->killTimer.setSingleShot(true);
    QObject::connect(&run->killTimer, &QTimer::timeout, process, [run] { run->killGroup(); });
    QObject::connect(&run->pollTimer, &QTimer::timeout, process, [run] { run->settle(); });

    process->start();
    run->limitTimer.start(std::max(request.timeout, std::chrono::milliseconds(0)));
    run->cancelSubscription =
        request.cancel.subscribe([run] { run->stop(ProcessOutcome::End::cancelled); });
    co_await run->done.future();
    ProcessOutcome outcome = run->outcome;
    co_return outcome;
}

QProcessEnvironment restrictedEnvironment() {
    static const QStringList kept = {QStringLiteral("PATH"),
                                     QStringLiteral("HOME"),
                                     QStringLiteral("USER"),
                                     QStringLiteral("LOGNAME"),
                                     QStringLiteral("SHELL"),
                                     QStringLiteral("LANG"),
                                     QStringLiteral("TZ"),
                                     QStringLiteral("TMPDIR"),
                                     QStringLiteral("TERM"),
                                     QStringLiteral("LC_ALL"),
                                     QStringLiteral("LC_CTYPE"),
                                     QStringLiteral("LC_NUMERIC"),
                                     QStringLiteral("LC_TIME"),
                                     QStringLiteral("LC_COLLATE"),
                                     QStringLiteral("LC_MONETARY"),
                                     QStringLiteral("LC_MESSAGES"),
                                     QStringLiteral("LC_PAPER"),
                                     QStringLiteral("LC_NAME"),
                                     QStringLiteral("LC_ADDRESS"),
                                     QStringLiteral("LC_TELEPHONE"),
                                     QStringLiteral("LC_MEASUREMENT"),
                                     QStringLiteral("LC_IDENTIFICATION")};
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const QString& name : system.keys()) {
        if (kept.contains(name)) environment.insert(name, system.value(name));
    }
    return environment;
}

}  // namespace velmora
