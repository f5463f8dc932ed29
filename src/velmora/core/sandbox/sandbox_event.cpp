#include "velmora/core/sandbox/sandbox_event.h"

namespace velmora {

QString sandboxEventTypeName(SandboxEventType type) {
    switch (type) {
        case SandboxEventType::created:
            return QStringLiteral("created");
        case SandboxEventType::activated:
            return QStringLiteral("activated");
        case SandboxEventType::deactivated:
            return QStringLiteral("deactivated");
        case SandboxEventType::closed:
            return QStringLiteral("closed");
    }
    return {};
}

QString SandboxEvent::toString() const {
    return QStringLiteral("SandboxEvent(type: SandboxEventType.") + sandboxEventTypeName(type) +
           QStringLiteral(", sandboxId: ") + sandboxId + QStringLiteral(")");
}

}  // namespace velmora
