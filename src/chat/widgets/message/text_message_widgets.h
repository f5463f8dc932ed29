#pragma once

#include <QPointer>
#include <memory>

#include "chat/widgets/message/message_content.h"

namespace models {
class EnteringMessage;
class MarkdownMessage;
class StreamAsrMessage;
class StreamReasonMessage;
class StreamTextMessage;
class TextMessage;
}  // namespace models

namespace widgets {
class DriskMarkdown;
}  // namespace widgets

namespace chat {

struct ChatTheme;

// Does, once per process and theme, the set-up that the first text or streamed answer would do
// inside its first frame: the markdown of both sides' body styles and the author's name line's
// font, with the fallback that draws Chinese text. Nothing is shown. UI thread.
void warmUpTextMessages(const ChatTheme& theme);

// Plain text with the chat's light mark-up; an emoji-only text is drawn at the emoji size.
class TextMessageWidget : public MessageContent {
    Q_OBJECT
public:
    TextMessageWidget(std::shared_ptr<models::TextMessage> message, bool showName,
                      ChatContext context, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::TextMessage> _message;
    bool _showName;
};

// The content of a markdown message ("无内容" without one), selectable.
class MarkdownMessageWidget : public MessageContent {
    Q_OBJECT
public:
    MarkdownMessageWidget(std::shared_ptr<models::MarkdownMessage> message, bool showName,
                          ChatContext context, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::MarkdownMessage> _message;
    bool _showName;
};

// A streamed answer as markdown, always under the author's name; `refresh` after each piece
// hands the view only what the message gained (its content only grows) and lays out the tail.
class StreamTextMessageWidget : public MessageContent {
    Q_OBJECT
public:
    StreamTextMessageWidget(std::shared_ptr<models::StreamTextMessage> message, ChatContext context,
                            QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;
    bool updateInPlace() override;

private:
    std::shared_ptr<models::StreamTextMessage> _message;
    QPointer<widgets::DriskMarkdown> _markdown;
};

// The reasoning section's title and icon.
struct StreamReasonMessageOptions {
    QString title = QStringLiteral("深度思考");
    QString icon = QStringLiteral("science");
};

// Streamed reasoning under a header that folds it; whether it is open lives on the message, so it
// survives redraws and the widget's recreation.
class StreamReasonMessageWidget : public MessageContent {
    Q_OBJECT
public:
    StreamReasonMessageWidget(std::shared_ptr<models::StreamReasonMessage> message,
                              ChatContext context, StreamReasonMessageOptions options = {},
                              QWidget* parent = nullptr);

    // The header's press: folds or opens the section.
    void toggle();

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::StreamReasonMessage> _message;
    StreamReasonMessageOptions _options;
};

// The recognised speech so far: the committed text followed by the pending partial text.
class StreamAsrMessageWidget : public MessageContent {
    Q_OBJECT
public:
    StreamAsrMessageWidget(std::shared_ptr<models::StreamAsrMessage> message, bool showName,
                           ChatContext context, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::StreamAsrMessage> _message;
    bool _showName;
};

// The typing indicator: a spinner and the message's text, or three bouncing dots without one.
class EnteringMessageWidget : public MessageContent {
    Q_OBJECT
public:
    EnteringMessageWidget(std::shared_ptr<models::EnteringMessage> message, ChatContext context,
                          QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::EnteringMessage> _message;
};

}  // namespace chat
