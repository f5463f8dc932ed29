#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace client {

// How the personal-agent chat page ("/murns/<id>/chat") opens, handed over as the route's
// extra: with an initial prompt it starts a fresh conversation with it; with a session uuid it
// restores that conversation; with resumeLatest the agent's latest one.
struct MurnChatLaunchArgs {
    std::optional<QString> initialPrompt;
    std::optional<QString> sessionUuid;
    QString returnRoute;
    bool resumeLatest = false;
    QVariantMap hostContext;

    bool operator==(const MurnChatLaunchArgs&) const = default;
};

}  // namespace client

Q_DECLARE_METATYPE(client::MurnChatLaunchArgs)
