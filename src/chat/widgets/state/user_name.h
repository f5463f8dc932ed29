#pragma once

#include <QWidget>

#include "models/messages/message_user.h"

namespace chat {

struct ChatTheme;

// The author's name line above the first message of a group: the trimmed nickname in the
// author's palette colour, one line cut with an ellipsis, 6 px below. Hidden when the name is
// empty; one made without a parent opens no window and shows with the parent a layout gives it.
// UI thread only.
class UserName : public QWidget {
    Q_OBJECT
public:
    UserName(const models::MessageUser& user, const ChatTheme& theme, QWidget* parent = nullptr);

    QString text() const { return _text; }
    QColor color() const { return _color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    QColor _color;
};

}  // namespace chat
