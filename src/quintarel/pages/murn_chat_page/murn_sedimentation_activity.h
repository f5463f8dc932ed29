#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/murn/murn_activity.h"

namespace velmora {
struct ChatMessage;
}

namespace quintarel {

// The activity a finished chat answer leaves in the Murn's memory: "**和<name> 对话** — <rounds>
// 轮", two line breaks and the last assistant answer cut to 200 characters (then "…"); a memory
// update from five user messages on; metadata "sandbox_id" and "message_count". None without
// an assistant message. Pure.
std::optional<models::MurnActivity> buildSedimentationActivity(
    const QString& murnName, const QList<velmora::ChatMessage>& messages, const QString& sandboxId);

// The chat's last assistant message, or null.
const velmora::ChatMessage* lastAssistantMessage(const QList<velmora::ChatMessage>& messages);

}  // namespace quintarel
