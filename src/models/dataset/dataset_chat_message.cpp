#include "models/dataset/dataset_chat_message.h"

#include "models/dataset/dataset_role_name.h"

namespace models {

DatasetChatMessage::DatasetChatMessage(QString role, QString content)
    : role(std::move(role)), content(std::move(content)) {}

DatasetChatMessage::DatasetChatMessage(framework::PromptItemData item)
    : role(sharedRoleName(std::move(item.role))), content(std::move(item.content)) {
    if (item.reason.isEmpty() && item.mark.isEmpty()) return;
    auto* notes = new Notes;
    notes->reason = std::move(item.reason);
    notes->mark = std::move(item.mark);
    _notes.reset(notes);
}

QString DatasetChatMessage::reason() const { return _notes ? _notes->reason : QString(); }

QString DatasetChatMessage::mark() const { return _notes ? _notes->mark : QString(); }

framework::PromptItemData DatasetChatMessage::toPromptItem() const {
    return {role, content, reason(), mark()};
}

DatasetChatMessage DatasetChatMessage::fromJson(const framework::Json& j) {
    return DatasetChatMessage(framework::PromptItemData::fromJson(j));
}

DatasetChatMessage DatasetChatMessage::fromDom(const framework::json::DomValue& v) {
    return DatasetChatMessage(framework::PromptItemData::fromDom(v));
}

framework::Json DatasetChatMessage::toJson() const { return toPromptItem().toJson(); }

bool DatasetChatMessage::operator==(const DatasetChatMessage& other) const {
    return toPromptItem() == other.toPromptItem();
}

}  // namespace models
