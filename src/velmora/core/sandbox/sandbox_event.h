#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

enum class SandboxEventType { created, activated, deactivated, closed };

// One change of the sandbox manager, stamped with the local time of its emission.
struct SandboxEvent {
    SandboxEventType type = SandboxEventType::created;
    QString sandboxId;
    QDateTime timestamp;

    // "SandboxEvent(type: SandboxEventType.<name>, sandboxId: <id>)".
    QString toString() const;
};

// "created", "activated", "deactivated" or "closed".
QString sandboxEventTypeName(SandboxEventType type);

}  // namespace velmora
