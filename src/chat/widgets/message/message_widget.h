#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "chat/widgets/message/message_content.h"
#include "chat/widgets/state/chat_theme.h"

namespace models {
class MessageBody;
}  // namespace models

namespace chat {

// What the conversation hands a message row.
struct MessageWidgetValues {
    std::shared_ptr<models::MessageBody> message;
    int maxBubbleWidth = 440;
    bool nextMessageInGroup = false;
    bool showName = false;
    std::function<void(const std::shared_ptr<models::MessageBody>&)> onTap;
    std::function<void(const std::shared_ptr<models::MessageBody>&)> onDoubleTap;
};

// The content widget of a message by its type (7, 8, 100, 103, 130, 132, 136, 137, 146, 538,
// 543, 545); null for any other type, which draws nothing.
MessageContent* createMessageContent(const MessageWidgetValues& values, const ChatContext& context);

// The coloured shape behind a message's content: corners of the chat's radius, the bottom one
// on the author's side square for the last bubble of a group. No background for bare content.
// Content that reaches the edges (a picture) is clipped to the shape; padded content is not, so
// a bubble that grows (a streamed answer) repaints only what its content asks for. In a row whose
// parent fills a plain opaque colour (the list's ground), a bubble with a background and no
// mask paints all its pixels, that colour outside its corners included, so the ground skips
// what it covers.
class MessageBubble : public QWidget {
    Q_OBJECT
public:
    explicit MessageBubble(QWidget* parent = nullptr);

    // Corner radii: top-left, top-right, bottom-right, bottom-left.
    void setShape(QColor background, std::array<double, 4> radii, bool clipsContent);
    bool clipsContent() const { return _clips; }
    const QColor& background() const { return _background; }
    const std::array<double, 4>& radii() const { return _radii; }
    // Looks again at what the bubble stands on (its row moved to another parent).
    void updateGround();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateMask();

    QColor _background;
    // The colour under the corners while the bubble claims all its pixels; invalid otherwise.
    QColor _ground;
    std::array<double, 4> _radii{};
    bool _clips = false;
};

// One message row of the conversation list: the bubble on the author's side (own messages
// right, with a 4 + 4 slot after them; others left), at most `maxBubbleWidth` wide, margins 20
// left and 4 below. A pooled row is bound again with setValues: the same message object redraws
// its content (a grown stream), another message gets a new content widget. A double click on
// the bubble calls onDoubleTap, a click onTap. UI thread only.
class MessageWidget : public QWidget {
    Q_OBJECT
public:
    explicit MessageWidget(QWidget* parent = nullptr);

    void setValues(MessageWidgetValues values, const ChatContext& context);
    // Drops the message and its content (the row goes back to its pool).
    void clear();

    MessageBubble* bubble() const { return _bubble; }
    // Null for a type without a content widget.
    MessageContent* content() const { return _content; }
    const MessageWidgetValues& values() const { return _values; }
    bool isOwn() const;
    bool isBare() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyShape();
    void watch(QWidget* widget);

    MessageWidgetValues _values;
    ChatContext _context;
    MessageBubble* _bubble;
    QPointer<MessageContent> _content;
    QWidget* _slot;
    int _lastType = 0;
    quint64 _lastStamp = 0;
};

}  // namespace chat
