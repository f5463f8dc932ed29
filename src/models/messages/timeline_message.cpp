#include "models/messages/timeline_message.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kTimelineMessageFields = json::fields<TimelineMessage>(
    "TimelineMessage", keys::author, keys::timestamp, keys::id, keys::type);

}  // namespace

framework::Json TimelineMessage::toJson() const { return kTimelineMessageFields.encode(*this); }

}  // namespace models
