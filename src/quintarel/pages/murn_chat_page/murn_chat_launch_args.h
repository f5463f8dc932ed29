#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace quintarel {

// How the personal-agent chat page ("/murns/<id>/chat") opens, handed over as the route's
// extra. Texts are trimmed before use; an empty one counts as absent.
struct MurnChatLaunchArgs {
    // Sent once the page is ready; without a session uuid it also starts a fresh sandbox.
    std::optional<QString> initialPrompt;
    // A stored session restored when the page opens; wins over the other two.
    std::optional<QString> sessionUuid;
    // Where leaving goes; "/murns" when absent or empty.
    std::optional<QString> returnRoute;
    // Without a session uuid: the newest of the Murn's server sessions is restored.
    bool restoreLatestSession = false;
    // The opening host's context (an object), carried into the sandbox metadata and the
    // session context.
    framework::Json hostContext = framework::Json::object();

    // {"hostContext": hostContext} when the context is not empty, else an empty object.
    framework::Json hostMetadata() const;
    std::optional<QString> trimmedInitialPrompt() const;
    std::optional<QString> trimmedSessionUuid() const;

    bool operator==(const MurnChatLaunchArgs&) const = default;
};

// The route the page returns to: the arguments' route, else "/murns".
QString murnChatReturnRoute(const std::optional<MurnChatLaunchArgs>& args);

}  // namespace quintarel

Q_DECLARE_METATYPE(quintarel::MurnChatLaunchArgs)
