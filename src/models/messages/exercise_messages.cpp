#include "models/messages/exercise_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kRestingMessageFields =
    json::fields<RestingMessage>("RestingMessage", keys::author, keys::timestamp, keys::id,
                                 keys::sendObj, keys::type, keys::nodeId, keys::chatId, keys::tplId,
                                 keys::widgetId, json::required("info", &RestingMessage::info));
constexpr auto kDeviceSettingMessageFields = json::fields<DeviceSettingMessage>(
    "DeviceSettingMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::tplId, json::required("info", &DeviceSettingMessage::info));
constexpr auto kActivityCreateMessageFields = json::fields<ActivityCreateMessage>(
    "ActivityCreateMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::required("info", &ActivityCreateMessage::info),
    json::field("text", &ActivityCreateMessage::text),
    json::required("options", &ActivityCreateMessage::options));
constexpr auto kActivitiesMessageFields = json::fields<ActivitiesMessage>(
    "ActivitiesMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::required("multiple", &ActivitiesMessage::multiple),
    json::required("text", &ActivitiesMessage::text),
    json::required("options", &ActivitiesMessage::options));
constexpr auto kBreathMessageFields = json::fields<BreathMessage>(
    "BreathMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::tplId, json::required("info", &BreathMessage::info));
constexpr auto kArithmeticMessageFields = json::fields<ArithmeticMessage>(
    "ArithmeticMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::tplId, json::required("info", &ArithmeticMessage::info));

}  // namespace

RestingMessage RestingMessage::fromJson(const framework::Json& j) {
    return kRestingMessageFields.decode(j);
}
BreathMessage BreathMessage::fromJson(const framework::Json& j) {
    return kBreathMessageFields.decode(j);
}
ArithmeticMessage ArithmeticMessage::fromJson(const framework::Json& j) {
    return kArithmeticMessageFields.decode(j);
}
DeviceSettingMessage DeviceSettingMessage::fromJson(const framework::Json& j) {
    return kDeviceSettingMessageFields.decode(j);
}
framework::Json DeviceSettingMessage::toJson() const {
    return kDeviceSettingMessageFields.encode(*this);
}
ActivityCreateMessage ActivityCreateMessage::fromJson(const framework::Json& j) {
    return kActivityCreateMessageFields.decode(j);
}
framework::Json ActivityCreateMessage::toJson() const {
    return kActivityCreateMessageFields.encode(*this);
}
ActivitiesMessage ActivitiesMessage::fromJson(const framework::Json& j) {
    return kActivitiesMessageFields.decode(j);
}
framework::Json ActivitiesMessage::toJson() const { return kActivitiesMessageFields.encode(*this); }

framework::Json RestingMessage::toJson() const { return kRestingMessageFields.encode(*this); }

framework::Json BreathMessage::toJson() const { return kBreathMessageFields.encode(*this); }

framework::Json ArithmeticMessage::toJson() const { return kArithmeticMessageFields.encode(*this); }

qint64 answerNodeId(const MessageBody& message) {
    if (message.nodeId >= 0) return message.nodeId;
    if (const auto* breath = dynamic_cast<const BreathMessage*>(&message))
        return breath->info.nodeId;
    if (const auto* drill = dynamic_cast<const ArithmeticMessage*>(&message))
        return drill->info.nodeId;
    if (const auto* ring = dynamic_cast<const DeviceSettingMessage*>(&message))
        return ring->info.nodeId;
    return message.nodeId;
}

}  // namespace models
