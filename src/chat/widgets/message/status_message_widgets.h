#pragma once

#include <memory>

#include "chat/widgets/message/message_content.h"

namespace models {
class AgentReadyMessage;
class ProgressTextMessage;
class RecommendsMessage;
class TimelineMessage;
}  // namespace models

namespace chat {

// A progress note: its content with the chat's light mark-up, not selectable, links inert (an
// e-mail address still opens the mail client).
class ProgressMessageWidget : public MessageContent {
    Q_OBJECT
public:
    ProgressMessageWidget(std::shared_ptr<models::ProgressTextMessage> message, bool showName,
                          ChatContext context, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::ProgressTextMessage> _message;
    bool _showName;
};

// An agent run: bouncing dots before its first event; in the compact style 3 a one-line process
// bar, then the goal with a green check; otherwise the process card, then the result card, at
// the window's width up to 800. `refresh` after each event.
class AgentMessageWidget : public MessageContent {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 800;

    AgentMessageWidget(std::shared_ptr<models::AgentReadyMessage> message, ChatContext context,
                       QWidget* parent = nullptr);

    // The width the process and result cards get.
    int cardWidth() const;

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::AgentReadyMessage> _message;
};

// The extracted items on a vertical line: the date ("yyyy-MM-dd", epoch 0 without a time) on the
// narrow side, the text ("无" without one) on the other.
class TimelineMessageWidget : public MessageContent {
    Q_OBJECT
public:
    TimelineMessageWidget(std::shared_ptr<models::TimelineMessage> message, ChatContext context,
                          QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::TimelineMessage> _message;
};

// Recommended resources as wrapping tiles. The add button marks the resource (its icon turns
// grey) and emits "addResource" with it on the event bus, at every press.
class RecommendsMessageWidget : public MessageContent {
    Q_OBJECT
public:
    RecommendsMessageWidget(std::shared_ptr<models::RecommendsMessage> message, ChatContext context,
                            QWidget* parent = nullptr);

    // The add button of resource `index`.
    void addResource(int index);

protected:
    void build(QVBoxLayout* column) override;

private:
    std::shared_ptr<models::RecommendsMessage> _message;
};

}  // namespace chat
