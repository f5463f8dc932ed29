#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/chat/prompt_item_data.h"
#include "framework/models/user/user_data.h"

namespace models {

// A conversation with an agent as the server stores it. An absent or null key keeps its default;
// a key of another JSON type throws JsonTypeError naming it.
struct UserSession : framework::UserData {
    UserSession();

    QString uuid;     // the key of the local chat session; may be empty
    QString prompts;  // JSON array text of the messages
    QString message;  // the final answer
    QString model;    // empty when none
    qint64 tableType = 0;
    qint64 keyId = 0;
    QString detail;  // JSON object text; may carry "uuid"
    qint64 updateTime = 0;

    QString label() const override { return QStringLiteral("我的对话"); }

    // The messages of `prompts`, then `message` as a closing "assistant" item when both are
    // non-empty. Throws JsonTypeError when `prompts` is not a JSON array of message objects
    // (the empty text included).
    QList<framework::PromptItemData> toPrompts() const;

    static UserSession fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const UserSession&) const = default;
};

}  // namespace models
