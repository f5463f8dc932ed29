#include "models/messages/stream_messages.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kStreamTextMessageFields = json::fields<StreamTextMessage>(
    "StreamTextMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId,
    json::required("content", &StreamTextMessage::content),
    json::required("isStop", &StreamTextMessage::isStop),
    json::field("isStart", &StreamTextMessage::isStart),
    json::field("parentId", &StreamTextMessage::parentId),
    json::field("autoNext", &StreamTextMessage::autoNext));

constexpr auto kStreamReasonMessageFields = json::fields<StreamReasonMessage>(
    "StreamReasonMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId,
    json::required("content", &StreamReasonMessage::content),
    json::required("isStop", &StreamReasonMessage::isStop),
    json::field("parentId", &StreamReasonMessage::parentId));

constexpr auto kStreamAsrMessageFields = json::fields<StreamAsrMessage>(
    "StreamAsrMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::chatId, keys::tplId, keys::widgetId,
    json::required("recentContent", &StreamAsrMessage::recentContent),
    json::required("tempContent", &StreamAsrMessage::tempContent),
    json::required("state", &StreamAsrMessage::state),
    json::required("isStop", &StreamAsrMessage::isStop));

}  // namespace

void StreamTextMessage::append(const QString& piece) {
    static const QString kMarkdownFence = QStringLiteral("```markdown");
    static const QString kFence = QStringLiteral("```");
    QString cleaned = piece;
    cleaned.remove(kMarkdownFence);
    cleaned.remove(kFence);
    content += cleaned;
}

StreamTextMessage StreamTextMessage::fromJson(const framework::Json& j) {
    return kStreamTextMessageFields.decode(j);
}

framework::Json StreamTextMessage::toJson() const { return kStreamTextMessageFields.encode(*this); }

StreamReasonMessage StreamReasonMessage::fromJson(const framework::Json& j) {
    return kStreamReasonMessageFields.decode(j);
}

framework::Json StreamReasonMessage::toJson() const {
    return kStreamReasonMessageFields.encode(*this);
}

void StreamAsrMessage::update(const QString& recent, const QString& temp, qint64 newState) {
    if (newState == kFinalState) {
        committedContent += recent;
        tempContent.clear();
    } else {
        tempContent = temp;
    }
}

StreamAsrMessage StreamAsrMessage::fromJson(const framework::Json& j) {
    return kStreamAsrMessageFields.decode(j);
}

framework::Json StreamAsrMessage::toJson() const { return kStreamAsrMessageFields.encode(*this); }

}  // namespace models
