#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/cancel_token.h"

namespace velmora {

using framework::Json;
class VFSContext;

// One message of the conversation a tool call is made in.
struct ToolContextMessage {
    QString role;
    QString content;
};

// The context of one tool call. `extra` holds the active scenario's flattened context and
// "executionId"; `vfsContext` is absent in traditional mode. `cancel` is the handle of the
// execution the call belongs to: the tool manager trips it when the run is stopped, and tools
// that wait watch it.
struct ToolContext {
    QString sessionId;
    QString messageId;
    QString agent;
    QString toolName;
    Json extra = Json::object();
    QList<ToolContextMessage> messages;
    std::shared_ptr<VFSContext> vfsContext;
    framework::CancelToken cancel;

    // The "executionId" entry as text (a number is written in decimal), or nullopt.
    std::optional<QString> executionId() const;
    // A VFS context is present and initialised.
    bool hasVFS() const;
    // A copy with `vfs` in place of the context when one is given.
    ToolContext copyWith(std::shared_ptr<VFSContext> vfs = nullptr) const;
};

}  // namespace velmora
