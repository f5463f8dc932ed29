// The chat message decoders over arbitrary maps: the dispatch by type, the dialog payload and the
// advanced-chat status, the history rows of the chat view and the lobby's recognition results. A
// map either decodes or fails with a decoding error; what decodes encodes, decodes again to the
// same class and encodes to the same JSON.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "framework/core/json/json.h"
#include "fuzz_check.h"
#include "json_parse_check.h"
#include "models/messages/advanced_chat_status_message.h"
#include "models/messages/alert_dialog_message.h"
#include "models/messages/history_message.h"
#include "models/messages/message_body.h"
#include "models/messages/message_types.h"
#include "models/messages/recognition_result.h"
#include "models/messages/unsupported_message.h"

namespace {

using framework::Json;
using models::MessageBody;

void dispatch(const Json& data) {
    std::shared_ptr<MessageBody> message;
    try {
        message = MessageBody::fromJson(data);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    fuzzing::check(message != nullptr, "a decoded frame is a message");
    const Json encoded = message->toJson();
    const Json reparsed = Json::parse(encoded.dump());
    // Read back by the class decoder that read the frame: a class may write no "type", and an
    // unsupported frame without one encodes type 0, which is another class's number.
    const std::optional<qint64> type = framework::json::optInt(data, "type");
    const models::MessageDecoder decode = type ? models::messageDecoder(*type) : nullptr;
    const std::shared_ptr<MessageBody> again =
        decode ? decode(reparsed)
               : std::make_shared<models::UnsupportedMessage>(
                     models::UnsupportedMessage::fromJson(reparsed));
    fuzzing::check(typeid(*again) == typeid(*message), "a message decodes again to its class");
    fuzzing::check(again->toJson() == encoded, "a message reads back its own encoding");
}

void dialog(const Json& data) {
    Json encoded;
    try {
        encoded = models::AlertDialogMessage::fromJson(data).toJson();
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    fuzzing::check(
        models::AlertDialogMessage::fromJson(Json::parse(encoded.dump())).toJson() == encoded,
        "a dialog reads back its own encoding");
}

void status(const Json& data) {
    try {
        const auto decoded = models::AdvancedChatStatusMessage::fromJson(data);
        fuzzing::check(decoded.metadata.is_object(), "the status metadata is a map");
    } catch (const framework::JsonDecodeError&) {
    }
}

// A history row either decodes or is refused with a decoding error; what decodes reads back
// its own encoding.
void history(const Json& data) {
    std::shared_ptr<MessageBody> message;
    try {
        message = models::historyMessageFromJson(data);
    } catch (const framework::JsonDecodeError&) {
        return;
    }
    const Json encoded = message->toJson();
    if (!encoded.contains("type") || !encoded["type"].is_number_integer()) return;
    std::shared_ptr<MessageBody> again;
    try {
        again = models::historyMessageFromJson(Json::parse(encoded.dump()));
    } catch (const framework::JsonDecodeError&) {
        fuzzing::check(false, "a history row reads back its own encoding");
    }
    fuzzing::check(typeid(*again) == typeid(*message), "a history row decodes to its class again");
}

// A recognition result never throws; a map that reads as one reads the same again.
void recognition(const Json& data) {
    const auto result = models::RecognitionResult::fromLobbyMap(data);
    if (!result) return;
    const Json again{{"type", 3151},
                     {"id", result->id.toStdString()},
                     {"isStop", result->isStop},
                     {"recentContent", result->recentContent.toStdString()},
                     {"tempContent", result->tempContent.toStdString()}};
    fuzzing::check(models::RecognitionResult::fromLobbyMap(again) == result,
                   "a recognition result reads back its own texts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::checkJsonParsers(data, size);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> parsed = framework::json::tryParse(text);
    if (!parsed) return 0;
    try {
        MessageBody::fromJson(*parsed);
    } catch (const framework::JsonDecodeError&) {
    }
    if (!parsed->is_object()) return 0;
    dispatch(*parsed);
    dialog(*parsed);
    status(*parsed);
    history(*parsed);
    recognition(*parsed);
    return 0;
}
