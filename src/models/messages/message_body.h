#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_fields.h"
#include "framework/data/network/gateway_protocol.h"
#include "models/messages/message_user.h"

namespace models {

// The header every chat message shares. A class sets its own default `type` in its constructor
// (used when the key is absent) and declares in its field table which header keys it reads and
// writes, with the entries of `message_keys` below; a header key a class does not declare keeps
// the default here. Decoders of outside bytes: a missing required key or a value of another JSON
// kind throws framework::JsonTypeError naming the key.
class MessageBody {
public:
    virtual ~MessageBody() = default;

    // Decodes a message of any type of the family, choosing the class by "type"; an absent
    // type or one no class decodes gives an UnsupportedMessage. Throws framework::JsonTypeError for
    // a value that is no object, a "type" that is no number, or the class decoder's refusal.
    static std::shared_ptr<MessageBody> fromJson(const framework::Json& j);

    // The gateway command the message travels under.
    virtual int cmd() const { return framework::gateway::kCardMessageCmd; }
    // The keys the class declares, in its order; null for an absent optional value.
    virtual framework::Json toJson() const = 0;

    MessageUser author;
    std::optional<qint64> timestamp;  // epoch milliseconds
    QString id;
    std::optional<qint64> sendObj;
    qint64 type = 0;
    bool returnable = false;
    qint64 nodeId = -1;
    qint64 chatId = -1;
    qint64 tplId = -1;
    qint64 widgetId = -1;

protected:
    MessageBody() = default;
    explicit MessageBody(qint64 defaultType) : type(defaultType) {}
    MessageBody(const MessageBody&) = default;
    MessageBody& operator=(const MessageBody&) = default;
    MessageBody(MessageBody&&) = default;
    MessageBody& operator=(MessageBody&&) = default;
};

// The header keys as field-table entries: "author" and "id" required, the numbers truncated,
// the ids -1 and `returnable` false when absent or null.
namespace message_keys {
namespace json = framework::json;
inline constexpr auto author = json::required("author", &MessageBody::author);
inline constexpr auto timestamp = json::field("timestamp", &MessageBody::timestamp);
inline constexpr auto id = json::required("id", &MessageBody::id);
inline constexpr auto sendObj = json::field("sendObj", &MessageBody::sendObj);
inline constexpr auto type = json::field("type", &MessageBody::type);
inline constexpr auto returnable = json::field("returnable", &MessageBody::returnable);
inline constexpr auto nodeId = json::field("nodeId", &MessageBody::nodeId);
inline constexpr auto chatId = json::field("chatId", &MessageBody::chatId);
inline constexpr auto tplId = json::field("tplId", &MessageBody::tplId);
inline constexpr auto widgetId = json::field("widgetId", &MessageBody::widgetId);
// The classes that must be told whether they go back and which node they belong to.
inline constexpr auto requiredReturnable = json::required("returnable", &MessageBody::returnable);
inline constexpr auto requiredNodeId = json::required("nodeId", &MessageBody::nodeId);
}  // namespace message_keys

}  // namespace models
