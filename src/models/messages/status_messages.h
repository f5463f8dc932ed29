#pragma once

#include <QString>
#include <optional>

#include "models/messages/message_body.h"

namespace models {

// A progress note (type 136); its "chatId" is required.
class ProgressTextMessage final : public MessageBody {
public:
    ProgressTextMessage() : MessageBody(136) {}

    qint64 msgId = 0;
    qint64 status = 0;
    QString content;
    qint64 progress = 0;
    qint64 seconds = 0;

    static ProgressTextMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A robot's typing indicator (type 103).
class EnteringMessage final : public MessageBody {
public:
    EnteringMessage() : MessageBody(103) {}

    // The constant indicator a message list starts with: id "-1", robotId -1, the anonymous
    // author, every id -1.
    static EnteringMessage placeholder();

    qint64 robotId = -1;
    std::optional<QString> text;

    static EnteringMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// Synthesised speech (type 504): the audio as Base64 text; empty means nothing to play. Its
// "nodeId" is required and written after the other header keys.
class TextToSpeechMessage final : public MessageBody {
public:
    TextToSpeechMessage() : MessageBody(504) {}

    QString bytesContent;
    qint64 originalLength = 0;
    QString msgId;

    static TextToSpeechMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A status change of the current table (type 552).
class StatusChangeMessage final : public MessageBody {
public:
    StatusChangeMessage() : MessageBody(552) {}
    // An absent type gives 552.
    StatusChangeMessage(MessageUser author, std::optional<qint64> timestamp, QString id,
                        std::optional<qint64> sendObj, std::optional<qint64> type,
                        qint64 status = 1);

    qint64 status = 1;

    static StatusChangeMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
