#include "models/messages/text_card_message.h"

#include "framework/platform/deployment_settings.h"

namespace models {

namespace json = framework::json;
namespace keys = message_keys;

namespace {

constexpr auto kTextCardMessageFields = json::fields<TextCardMessage>(
    "TextCardMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    keys::returnable, keys::nodeId, keys::chatId, keys::tplId, keys::widgetId,
    json::field("text", &TextCardMessage::text), json::field("content", &TextCardMessage::content),
    json::field("options", &TextCardMessage::options),
    json::field("showImg", &TextCardMessage::showImg), json::field("img", &TextCardMessage::img),
    json::field("imgWidth", &TextCardMessage::imgWidth),
    json::field("imgHeight", &TextCardMessage::imgHeight),
    json::field("ttsVoice", &TextCardMessage::ttsVoice));

constexpr auto kRedirectActionMessageFields = json::fields<RedirectActionMessage>(
    "RedirectActionMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("page", &RedirectActionMessage::page),
    json::required("navigateTo", &RedirectActionMessage::navigateTo),
    json::required("navigateBack", &RedirectActionMessage::navigateBack));

constexpr auto kCardTextMessageFields = json::fields<CardTextMessage>(
    "CardTextMessage", keys::author, keys::timestamp, keys::id, keys::sendObj, keys::type,
    json::required("content", &CardTextMessage::content),
    json::field("options", &CardTextMessage::options),
    json::field("ttsVoice", &CardTextMessage::ttsVoice));

}  // namespace

QString TextCardMessage::defaultImage() {
    return framework::DeploymentSettings::value(
        QStringLiteral("text_card_image"),
        QStringLiteral("http://127.0.0.1:8080/icons/emoji/emoji-84.svg"));
}

TextCardMessage TextCardMessage::fromEngine(QString content, QString id, qint64 nodeId,
                                            QList<framework::OptionItem> options, QString text,
                                            std::optional<QString> img, bool showImg) {
    TextCardMessage m;
    m.author = MessageUser::robot();
    m.id = std::move(id);
    m.nodeId = nodeId;
    m.content = std::move(content);
    m.options = std::move(options);
    m.text = std::move(text);
    m.img = img ? std::move(*img) : defaultImage();
    m.showImg = showImg;
    return m;
}

framework::Json TextCardMessage::toJson() const { return kTextCardMessageFields.encode(*this); }

CardTextMessage CardTextMessage::fromJson(const framework::Json& j) {
    return kCardTextMessageFields.decode(j);
}

framework::Json CardTextMessage::toJson() const { return kCardTextMessageFields.encode(*this); }

RedirectActionMessage RedirectActionMessage::fromJson(const framework::Json& j) {
    return kRedirectActionMessageFields.decode(j);
}

framework::Json RedirectActionMessage::toJson() const {
    return kRedirectActionMessageFields.encode(*this);
}

}  // namespace models
