#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quintarel {

// The argument of the remote-command events ("murnRemoteSendPrompt", "murnRemoteRunAgent",
// "murnRemoteStopRun"). Pure functions of their arguments.

// "murnId" and "opId" from the argument's own keys (when present), then every entry of its
// "payload" map, replacing equal keys. Anything but a map gives an empty map.
QVariantMap extractRemotePayload(const QVariant& argument);

// The payload's "murnId" as text is absent or empty (every open page), or equals `murnId`.
bool isCurrentRemoteMurn(const QVariantMap& payload, const QString& murnId);

// The trimmed "prompt", else the trimmed "text"; empty when neither is set.
QString remotePromptText(const QVariantMap& payload);

}  // namespace quintarel
