#include "models/messages/history_message.h"

#include "models/messages/media_messages.h"
#include "models/messages/question_messages.h"
#include "models/messages/stream_messages.h"
#include "models/messages/text_card_message.h"
#include "models/messages/text_messages.h"
#include "models/messages/unsupported_message.h"

namespace models {

namespace {

template <class T>
std::shared_ptr<MessageBody> historyAs(const framework::Json& j) {
    return std::make_shared<T>(T::fromJson(j));
}

}  // namespace

std::shared_ptr<MessageBody> historyMessageFromJson(const framework::Json& j) {
    framework::json::expectObject(j, "MessageBody");
    const auto type = j.find("type");
    if (type == j.end() || !type->is_number_integer()) {
        throw framework::JsonTypeError("type", "JSON key \"type\": expected an integer");
    }
    switch (type->get<qint64>()) {
        case 7:
            return historyAs<ImageMessage>(j);
        case 8:
            return historyAs<GifMessage>(j);
        case 100:
            return historyAs<TextMessage>(j);
        case 130:
            return historyAs<MarkdownMessage>(j);
        case 132:
            return historyAs<StreamTextMessage>(j);
        case 146:
            return historyAs<StreamReasonMessage>(j);
        case 200:
            return historyAs<OptionsMessage>(j);
        case 203:
            return historyAs<InputMessage>(j);
        case 400:
            return historyAs<CardTextMessage>(j);
        default:
            return historyAs<UnsupportedMessage>(j);
    }
}

}  // namespace models
