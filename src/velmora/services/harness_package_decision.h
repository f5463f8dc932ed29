#pragma once

#include <QString>

namespace velmora {

enum class HarnessPackageDecisionKind {
    install,
    skipInstalled,
    invalidCandidate,
    downgradeBlocked,
    digestConflict,
};

// The verdict on one package; `reason` is what the sync reports when it does not install.
struct HarnessPackageDecision {
    HarnessPackageDecisionKind kind = HarnessPackageDecisionKind::install;
    QString reason;

    bool operator==(const HarnessPackageDecision&) const = default;
};

}  // namespace velmora
