#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/models/chat/prompt_item_data.h"
#include "models/research/user_session.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace framework {
class Empty;
}

namespace widgets {

class SessionMessageItem;

// The selected session: its title with a delete button (only the button when compact), when it
// was created, and its conversation, one item per message, in a scroll area. Without messages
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
    // The conversation's scroll area; none without messages.
    QScrollArea* conversation() const { return _conversation; }
    QList<SessionMessageItem*> messageItems() const { return _items; }
    // The tip shown instead of a session or a conversation; none when messages show.
    framework::Empty* emptyTip() const { return _empty; }

private:
    QLabel* _title = nullptr;
    QToolButton* _delete = nullptr;
    QLabel* _created = nullptr;
    QScrollArea* _conversation = nullptr;
    QList<SessionMessageItem*> _items;
    framework::Empty* _empty = nullptr;
};

}  // namespace widgets
