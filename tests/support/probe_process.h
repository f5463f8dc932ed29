#pragma once

#include <QString>
#include <optional>

namespace testing_support {

// Runs a probe program with no arguments and waits up to a minute for it. None when it did not
// end in time (it is killed); else its merged output, and whether it ended normally with code 0.
struct ProbeRun {
    QString output;
    bool endedWithZero = false;
};
std::optional<ProbeRun> runProbe(const QString& program);

}  // namespace testing_support
