#include "models/messages/exercise_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kRestingMessageFields =
    json::fields<RestingMessage>("RestingMessage", keys::author, keys::timestamp, keys::id,
                                 keys::sendObj, keys::type, keys::nodeId, keys::chatId, keys::tplId,
                                 keys::widgetId, json::required("info", &RestingMessage::info));
constexpr auto kBreathMessageFields = json::fields<BreathMessage>(
    "BreathMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::tplId, json::required("info", &BreathMessage::info));
constexpr auto kArithmeticMessageFields = json::fields<ArithmeticMessage>(
    "ArithmeticMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::tplId, json::required("info", &ArithmeticMessage::info));

}  // namespace

framework::Json RestingMessage::toJson() const { return kRestingMessageFields.encode(*this); }

framework::Json BreathMessage::toJson() const { return kBreathMessageFields.encode(*this); }

framework::Json ArithmeticMessage::toJson() const { return kArithmeticMessageFields.encode(*this); }

}  // namespace models
