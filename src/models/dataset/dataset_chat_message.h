#pragma once

#include <QSharedData>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "framework/models/chat/prompt_item_data.h"

namespace models {

// One message of a chat sample (OpenAIJson): its role and text, and the reasoning and mark that
// few samples give, held apart so that a message without them holds two texts (samples come by
// the million). Its JSON form is PromptItemData's, read and written by PromptItemData's table:
// "role" and "content" required, "reason" and "mark" texts, written "" when absent. Equality is
// by the four texts. A plain value; any thread.
class DatasetChatMessage {
public:
    QString role;
    QString content;

    DatasetChatMessage() = default;
    DatasetChatMessage(QString role, QString content);
    explicit DatasetChatMessage(framework::PromptItemData item);

    QString reason() const;
    QString mark() const;
    framework::PromptItemData toPromptItem() const;

    static DatasetChatMessage fromJson(const framework::Json& j);
    static DatasetChatMessage fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const DatasetChatMessage& other) const;

private:
    struct Notes : QSharedData {
        QString reason;
        QString mark;
    };
    // Null when both texts are empty; shared by copies, never changed.
    QExplicitlySharedDataPointer<const Notes> _notes;
};

}  // namespace models
