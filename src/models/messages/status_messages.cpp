#include "models/messages/status_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kProgressTextMessageFields = json::fields<ProgressTextMessage>(
    "ProgressTextMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("chatId", &MessageBody::chatId),
    json::required("msgId", &ProgressTextMessage::msgId),
    json::required("status", &ProgressTextMessage::status),
    json::required("content", &ProgressTextMessage::content),
    json::required("progress", &ProgressTextMessage::progress),
    json::required("seconds", &ProgressTextMessage::seconds));

constexpr auto kEnteringMessageFields = json::fields<EnteringMessage>(
    "EnteringMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId, json::required("robotId", &EnteringMessage::robotId),
    json::field("text", &EnteringMessage::text));

constexpr auto kTextToSpeechMessageFields = json::fields<TextToSpeechMessage>(
    "TextToSpeechMessage", keys::author, keys::id, keys::type, keys::chatId, keys::tplId,
    keys::widgetId, keys::requiredNodeId,
    json::required("bytesContent", &TextToSpeechMessage::bytesContent),
    json::required("originalLength", &TextToSpeechMessage::originalLength),
    json::required("msgId", &TextToSpeechMessage::msgId));

constexpr auto kStatusChangeMessageFields = json::fields<StatusChangeMessage>(
    "StatusChangeMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::field("status", &StatusChangeMessage::status));

}  // namespace

ProgressTextMessage ProgressTextMessage::fromJson(const framework::Json& j) {
    return kProgressTextMessageFields.decode(j);
}

framework::Json ProgressTextMessage::toJson() const {
    return kProgressTextMessageFields.encode(*this);
}

EnteringMessage EnteringMessage::placeholder() {
    EnteringMessage m;
    m.author = MessageUser::anonymous();
    m.id = QStringLiteral("-1");
    return m;
}

EnteringMessage EnteringMessage::fromJson(const framework::Json& j) {
    return kEnteringMessageFields.decode(j);
}

framework::Json EnteringMessage::toJson() const { return kEnteringMessageFields.encode(*this); }

TextToSpeechMessage TextToSpeechMessage::fromJson(const framework::Json& j) {
    return kTextToSpeechMessageFields.decode(j);
}

framework::Json TextToSpeechMessage::toJson() const {
    return kTextToSpeechMessageFields.encode(*this);
}

StatusChangeMessage::StatusChangeMessage(MessageUser author_, std::optional<qint64> timestamp_,
                                         QString id_, std::optional<qint64> sendObj_,
                                         std::optional<qint64> type_, qint64 status_)
    : MessageBody(type_.value_or(552)), status(status_) {
    author = std::move(author_);
    timestamp = timestamp_;
    id = std::move(id_);
    sendObj = sendObj_;
}

StatusChangeMessage StatusChangeMessage::fromJson(const framework::Json& j) {
    return kStatusChangeMessageFields.decode(j);
}

framework::Json StatusChangeMessage::toJson() const {
    return kStatusChangeMessageFields.encode(*this);
}

}  // namespace models
