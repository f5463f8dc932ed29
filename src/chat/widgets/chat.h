#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "chat/widgets/message_grouping.h"
#include "chat/widgets/state/chat_theme.h"
#include "framework/platform/virtual_list_delegate.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace chat {

class ChatList;

// The conversation surface: the messages (newest first) grouped into display entries in the
// animated list, one MessageWidget per message from per-kind pools, and below the list the
// bottom widget or a blank of `bottomGap`. Without messages it shows the empty-chat text and
// keeps the entries it had. Bubbles are at most floor(min(0.78 × width, 1000)) wide. A press on
// the list takes the keyboard focus away. The bottom widget is owned by the caller until it is
// set; Chat then parents it and deletes the one it replaces. UI thread only.
class Chat : public QWidget, private framework::VirtualListDelegate {
    Q_OBJECT
public:
    using MessageHandler = std::function<void(const std::shared_ptr<models::MessageBody>&)>;

    explicit Chat(ChatContext context = {}, QWidget* parent = nullptr);
    ~Chat() override;

    static int maxBubbleWidthFor(int width);

    // Groups the messages again and shows the difference.
    void setMessages(const QList<std::shared_ptr<models::MessageBody>>& newestFirst);
    // A message's content grew in place: its row is drawn again.
    void messageChanged(const QString& id);
    void setUser(const models::MessageUser& user);
    void setBottomWidget(QWidget* widget);
    QWidget* bottomWidget() const { return _bottom; }
    void setBottomGap(double gap);
    void setOnMessageTap(MessageHandler handler) { _onTap = std::move(handler); }
    void setOnMessageDoubleTap(MessageHandler handler) { _onDoubleTap = std::move(handler); }

    ChatList* list() const { return _list; }
    QLabel* emptyLabel() const { return _empty; }
    const ChatContext& context() const { return _context; }
    const QList<ChatEntry>& entries() const { return _entries; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createWidget(int kind, QWidget* parent) override;
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) override;
    void releaseWidget(QWidget* widget, QVariantHash& state) override;
    int estimateHeight(const QModelIndex& index, int width) const override;

    ChatContext _context;
    QList<std::shared_ptr<models::MessageBody>> _messages;
    QList<ChatEntry> _entries;
    ChatList* _list;
    QLabel* _empty;
    QStackedLayout* _stack;
    QVBoxLayout* _column;
    QWidget* _gap;
    QPointer<QWidget> _bottom;
    int _maxBubbleWidth = 0;
    MessageHandler _onTap;
    MessageHandler _onDoubleTap;
};

}  // namespace chat
