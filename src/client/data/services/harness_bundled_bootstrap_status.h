#pragma once

#include <QString>
#include <optional>

#include "models/harness/harness_sync_summary.h"

namespace client {

enum class HarnessBundledBootstrapStatusKind { idle, running, succeeded, notBundled, failed };

// The value's name ("notBundled").
QString harnessBootstrapStatusKindName(HarnessBundledBootstrapStatusKind kind);
// "HarnessBundledBootstrapStatusKind." and the name.
QString toString(HarnessBundledBootstrapStatusKind kind);

// The phase of the last installation of a shipped suite.
struct HarnessBundledBootstrapStatus {
    HarnessBundledBootstrapStatusKind kind = HarnessBundledBootstrapStatusKind::idle;
    std::optional<qint64> languageType;
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<models::HarnessSyncSummary> summary;

    bool operator==(const HarnessBundledBootstrapStatus&) const = default;
};

}  // namespace client
