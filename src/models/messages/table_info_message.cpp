#include "models/messages/table_info_message.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kTableInfoMessageFields = json::fields<TableInfoMessage>(
    "TableInfoMessage", keys::author, keys::id, keys::type, keys::nodeId, keys::chatId, keys::tplId,
    keys::widgetId, json::required("title", &TableInfoMessage::title),
    json::field("twinId", &TableInfoMessage::twinId),
    json::field("parentId", &TableInfoMessage::parentId),
    json::field("groupId", &TableInfoMessage::groupId),
    json::field("taskId", &TableInfoMessage::taskId),
    json::field("targetId", &TableInfoMessage::targetId));

constexpr auto kRecordsMessageFields = json::fields<RecordsMessage>(
    "RecordsMessage", keys::author, keys::id, keys::type, keys::chatId, keys::tplId, keys::widgetId,
    json::required("records", &RecordsMessage::records));

}  // namespace

TableInfoMessage TableInfoMessage::fromJson(const framework::Json& j) {
    return kTableInfoMessageFields.decode(j);
}
framework::Json TableInfoMessage::toJson() const { return kTableInfoMessageFields.encode(*this); }

RecordsMessage RecordsMessage::fromJson(const framework::Json& j) {
    return kRecordsMessageFields.decode(j);
}
framework::Json RecordsMessage::toJson() const { return kRecordsMessageFields.encode(*this); }

}  // namespace models
