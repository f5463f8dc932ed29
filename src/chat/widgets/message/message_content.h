#pragma once

#include <QWidget>

#include "chat/widgets/state/chat_theme.h"

class QVBoxLayout;

namespace models {
class MessageBody;
}  // namespace models

namespace chat {

// The base of the conversation's content widgets: a column inside the content padding that draws
// its message's current state. `refresh` redraws it (a stream grew), in place when the widget can
// (updateInPlace), else by building the column again; `setContext` rebuilds only when the theme,
// the texts or the user's id changed. UI thread only.
class MessageContent : public QWidget {
    Q_OBJECT
public:
    void setContext(const ChatContext& context);
    void refresh();

    const ChatContext& context() const { return _context; }

protected:
    MessageContent(ChatContext context, QMargins padding, QWidget* parent);

    // Fills the emptied column.
    virtual void build(QVBoxLayout* column) = 0;
    // Brings the built column to the message's current state without building it again; false
    // when it cannot.
    virtual bool updateInPlace() { return false; }
    bool isOwn(const models::MessageBody& message) const;

private:
    void rebuild();
    void clear();

    ChatContext _context;
    QVBoxLayout* _column;
};

}  // namespace chat
