#include "support/probe_process.h"

#include <QProcess>

namespace testing_support {

std::optional<ProbeRun> runProbe(const QString& program) {
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(program, {});
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        return std::nullopt;
    }
    return ProbeRun{
        .output = QString::fromUtf8(probe.readAll()),
        .endedWithZero = probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0};
}

}  // namespace testing_support
