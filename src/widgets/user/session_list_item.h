#pragma once

#include <QAbstractButton>

#include "models/research/user_session.h"

class QLabel;

namespace framework {
class ElidedLabel;
}

namespace widgets {

// One session of the list: a chat-bubble icon, the title (bold, in the main colour when
// selected), the final message in a smaller line when there is one, and how long ago it was
// created, in the kit's card with its selected look. A tap, Enter or Space clicks it.
class SessionListItem : public QAbstractButton {
    Q_OBJECT
public:
    SessionListItem(const models::UserSession& session, bool selected, qint64 nowMs,
                    QWidget* parent = nullptr);

    qint64 sessionId() const { return _sessionId; }
    bool isSelected() const { return _selected; }
    framework::ElidedLabel* titleLabel() const { return _title; }
    framework::ElidedLabel* messageLabel() const { return _message; }
    QLabel* timeLabel() const { return _time; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint64 _sessionId;
    bool _selected;
    framework::ElidedLabel* _title;
    framework::ElidedLabel* _message = nullptr;
    QLabel* _time;
};

}  // namespace widgets
