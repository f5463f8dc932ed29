#include "velmora/core/sandbox/sandbox_status.h"

namespace velmora {

QString sandboxStatusName(SandboxStatus status) {
    switch (status) {
        case SandboxStatus::created:
            return QStringLiteral("created");
        case SandboxStatus::active:
            return QStringLiteral("active");
        case SandboxStatus::idle:
            return QStringLiteral("idle");
        case SandboxStatus::running:
            return QStringLiteral("running");
        case SandboxStatus::closed:
            return QStringLiteral("closed");
    }
    return {};
}

QString sandboxStatusText(SandboxStatus status) {
    return QStringLiteral("SandboxStatus.") + sandboxStatusName(status);
}

}  // namespace velmora
