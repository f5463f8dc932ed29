#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {
struct Session;
}

namespace quintarel {

struct MurnChatLaunchArgs;

// What marks a sandbox and its session as a Murn's. Pure functions of their arguments.

// "windows" + ":" + the machine's host name.
QString murnDeviceId();

// {"murn_id": murn id, "biz_type": "murn"} then the launch arguments' host metadata.
framework::Json buildMurnSandboxMetadata(const QString& murnId,
                                         const std::optional<MurnChatLaunchArgs>& args);

// Writes into `session`: user and twin ids when above 0 (else unchanged), and a new sandbox
// configuration: the current one (an object, else empty) with "bizType" "murn", "murnId", the
// host metadata and "deviceId" set in that order.
void applyMurnSessionContext(velmora::Session& session, qint64 userId, qint64 twinId,
                             const QString& murnId, const std::optional<MurnChatLaunchArgs>& args,
                             const QString& deviceId);

// Adds every entry of `entries` (an object) to `target`, replacing equal keys.
void mergeInto(framework::Json& target, const framework::Json& entries);

}  // namespace quintarel
