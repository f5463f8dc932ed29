#include "models/messages/text_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kTextMessageFields =
    json::fields<TextMessage>("TextMessage", keys::author, keys::timestamp, keys::id, keys::sendObj,
                              keys::type, keys::requiredReturnable, keys::chatId, keys::tplId,
                              keys::widgetId, json::required("content", &TextMessage::content),
                              json::field("ttsVoice", &TextMessage::ttsVoice));

constexpr auto kMarkdownMessageFields = json::fields<MarkdownMessage>(
    "MarkdownMessage", keys::author, keys::id, keys::type, keys::requiredReturnable,
    keys::requiredNodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::field("header", &MarkdownMessage::header), json::field("text", &MarkdownMessage::text),
    json::field("content", &MarkdownMessage::content),
    json::field("footer", &MarkdownMessage::footer),
    json::required("options", &MarkdownMessage::options));

constexpr auto kRecommendsMessageFields =
    json::fields<RecommendsMessage>("RecommendsMessage", keys::author, keys::id, keys::type,
                                    json::required("resources", &RecommendsMessage::resources));

constexpr auto kTextSelectionMessageFields = json::fields<TextSelectionMessage>(
    "TextSelectionMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId,
    json::required("content", &TextSelectionMessage::content));

constexpr auto kInquirySummaryMessageFields = json::fields<InquirySummaryMessage>(
    "InquirySummaryMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("content", &InquirySummaryMessage::content));

}  // namespace

TextMessage TextMessage::fromPartial(MessageUser author, QString content, QString id,
                                     std::optional<qint64> timestamp) {
    TextMessage m;
    m.author = std::move(author);
    m.content = std::move(content);
    m.id = std::move(id);
    m.timestamp = timestamp;
    m.ttsVoice = 0;
    return m;
}

TextMessage TextMessage::fromJson(const framework::Json& j) { return kTextMessageFields.decode(j); }

framework::Json TextMessage::toJson() const { return kTextMessageFields.encode(*this); }

MarkdownMessage MarkdownMessage::fromJson(const framework::Json& j) {
    return kMarkdownMessageFields.decode(j);
}

framework::Json MarkdownMessage::toJson() const { return kMarkdownMessageFields.encode(*this); }

RecommendsMessage RecommendsMessage::fromJson(const framework::Json& j) {
    return kRecommendsMessageFields.decode(j);
}

framework::Json RecommendsMessage::toJson() const { return kRecommendsMessageFields.encode(*this); }

TextSelectionMessage TextSelectionMessage::fromJson(const framework::Json& j) {
    return kTextSelectionMessageFields.decode(j);
}

framework::Json TextSelectionMessage::toJson() const {
    return kTextSelectionMessageFields.encode(*this);
}

InquirySummaryMessage InquirySummaryMessage::fromJson(const framework::Json& j) {
    return kInquirySummaryMessageFields.decode(j);
}

framework::Json InquirySummaryMessage::toJson() const {
    return kInquirySummaryMessageFields.encode(*this);
}

}  // namespace models
