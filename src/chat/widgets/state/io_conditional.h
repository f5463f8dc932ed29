#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace chat {

// The conversation's picture source rule. An address that starts with "http" loads through the
// kit's image cache, which takes https, and plain http only from the deployment's configured
// hosts; anything else (a local path, a file: or another scheme) has no source, so the widget
// shows its fallback and never reads a file or a device a server named. UI thread only.
class IOConditional {
public:
    static IOConditional createConditional() { return {}; }

    // The bytes of the picture at `uri`, or none when the rule refuses it or the fetch fails.
    QCoro::Task<std::optional<QByteArray>> getProvider(QString uri) const;
};

}  // namespace chat
