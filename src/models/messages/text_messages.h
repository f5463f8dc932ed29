#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/models/lobby/option_item.h"
#include "models/messages/message_body.h"
#include "models/studio/studio_resource.h"

namespace models {

// Plain text (type 100); "returnable" is required.
class TextMessage final : public MessageBody {
public:
    TextMessage() : MessageBody(100) {}

    // A text made from a finished recognition: ttsVoice 0, type 100, the ids -1, sendObj null.
    static TextMessage fromPartial(MessageUser author, QString content, QString id,
                                   std::optional<qint64> timestamp = std::nullopt);

    QString content;
    std::optional<qint64> ttsVoice;

    static TextMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// Markdown framed by an optional header and footer, with options (type 130); "returnable" and
// "nodeId" are required.
class MarkdownMessage final : public MessageBody {
public:
    MarkdownMessage() : MessageBody(130) {}

    std::optional<QString> header;
    std::optional<QString> text;
    std::optional<QString> content;
    std::optional<QString> footer;
    QList<framework::OptionItem> options;

    static MarkdownMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// Recommended resources (type 543).
class RecommendsMessage final : public MessageBody {
public:
    RecommendsMessage() : MessageBody(543) {}

    QList<StudioResource> resources;

    static RecommendsMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A selected text; it travels as 515, the class default is 507.
class TextSelectionMessage final : public MessageBody {
public:
    TextSelectionMessage() : MessageBody(507) {}

    QString content;

    static TextSelectionMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The summary of a pre-inquiry; it travels as 512, the class default is 510.
class InquirySummaryMessage final : public MessageBody {
public:
    InquirySummaryMessage() : MessageBody(510) {}

    QString content;

    static InquirySummaryMessage fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
