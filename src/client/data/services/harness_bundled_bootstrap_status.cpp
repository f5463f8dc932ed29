#include "client/data/services/harness_bundled_bootstrap_status.h"

namespace client {

QString harnessBootstrapStatusKindName(HarnessBundledBootstrapStatusKind kind) {
    switch (kind) {
        case HarnessBundledBootstrapStatusKind::idle:
            return QStringLiteral("idle");
        case HarnessBundledBootstrapStatusKind::running:
            return QStringLiteral("running");
        case HarnessBundledBootstrapStatusKind::succeeded:
            return QStringLiteral("succeeded");
        case HarnessBundledBootstrapStatusKind::notBundled:
            return QStringLiteral("notBundled");
        case HarnessBundledBootstrapStatusKind::failed:
            return QStringLiteral("failed");
    }
    return {};
}

QString toString(HarnessBundledBootstrapStatusKind kind) {
    return QStringLiteral("HarnessBundledBootstrapStatusKind.") +
           harnessBootstrapStatusKindName(kind);
}

}  // namespace client
