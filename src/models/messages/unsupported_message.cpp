#include "models/messages/unsupported_message.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kUnsupportedMessageFields = json::fields<UnsupportedMessage>(
    "UnsupportedMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type);

}  // namespace

UnsupportedMessage UnsupportedMessage::fromJson(const framework::Json& j) {
    return kUnsupportedMessageFields.decode(j);
}

framework::Json UnsupportedMessage::toJson() const {
    return kUnsupportedMessageFields.encode(*this);
}

}  // namespace models
