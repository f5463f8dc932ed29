#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/models/chat/prompt_item_data.h"
#include "models/research/user_session.h"

class QLabel;
class QToolButton;

namespace framework {
class Empty;
class KeyedCards;
class VirtualMasonryGrid;
}  // namespace framework

namespace widgets {

class SessionMessageItem;

// The selected session: its title with a delete button (only the button when compact), when it
// was created, and its conversation, one item per message, in a virtualised list (a message's
// item is made when it comes near the view). Without messages
// the session's final message (or "暂无对话记录") shows as an empty-state tip; without a
// session, "请选择会话".
class SessionDetailPane : public QWidget {
    Q_OBJECT
public:
    SessionDetailPane(const std::optional<models::UserSession>& session,
                      const QList<framework::PromptItemData>& items, bool compact,
                      std::function<void()> onDelete, QWidget* parent = nullptr);

    // None without a session or in the compact form.
    QLabel* titleLabel() const { return _title; }
    QToolButton* deleteButton() const { return _delete; }
    QLabel* createdLabel() const { return _created; }
    // The conversation's list; none without messages.
    framework::VirtualMasonryGrid* conversation() const { return _conversation; }
    // The items live near the view, in conversation order.
    QList<SessionMessageItem*> messageItems() const;
    // The tip shown instead of a session or a conversation; none when messages show.
    framework::Empty* emptyTip() const { return _empty; }

private:
    QLabel* _title = nullptr;
    QToolButton* _delete = nullptr;
    QLabel* _created = nullptr;
    QList<framework::PromptItemData> _messages;
    framework::VirtualMasonryGrid* _conversation = nullptr;
    framework::KeyedCards* _messageRows = nullptr;
    framework::Empty* _empty = nullptr;
};

}  // namespace widgets
