#pragma once

#include <QList>
#include <QString>

#include "framework/models/lobby/option_item.h"
#include "models/messages/message_body.h"

namespace models {

// The text card the local questionnaire engine writes (type 400); read back by the receivers as
// a card text message, so it has no decoder of its own.
class TextCardMessage final : public MessageBody {
public:
    TextCardMessage() : MessageBody(400) {}

    // The engine's card: the robot author, returnable false, the ids -1, imgWidth 300,
    // imgHeight 250, ttsVoice 0; `img` defaults to the deployment setting "text_card_image".
    static TextCardMessage fromEngine(QString content, QString id, qint64 nodeId,
                                      QList<framework::OptionItem> options, QString text,
                                      std::optional<QString> img = std::nullopt,
                                      bool showImg = false);
    // The deployment's picture of text cards.
    static QString defaultImage();

    QString text;
    QString content;
    QList<framework::OptionItem> options;
    bool showImg = false;
    QString img;
    qint64 imgWidth = 300;
    qint64 imgHeight = 250;
    qint64 ttsVoice = 0;

    framework::Json toJson() const override;
};

// A text card with options as the receivers read type 400 (the class default is 100). A
// `ttsVoice` above 0 asks the card to speak the content.
class CardTextMessage final : public MessageBody {
public:
    CardTextMessage() : MessageBody(100) {}

    QString content;
    std::optional<QList<framework::OptionItem>> options;
    std::optional<qint64> ttsVoice;

    static CardTextMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A navigation request; `navigateBack` true asks the screen to go back. The class default type
// is 508; the local engine sends 0.
class RedirectActionMessage final : public MessageBody {
public:
    RedirectActionMessage() : MessageBody(508) {}

    QString page;
    bool navigateTo = false;
    bool navigateBack = false;

    static RedirectActionMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
