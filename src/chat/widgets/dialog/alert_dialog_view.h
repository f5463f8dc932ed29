#pragma once

#include <QList>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "models/messages/alert_dialog_message.h"

class QLabel;

namespace chat {

class ChatMgr;

// The content of the modal dialog of an alert message (type 537): its text and its answer
// buttons, one below the other ("column"), side by side ("row") or side by side and wrapping
// ("normal", also for any other style). A press sends the option as a user action (its type,
// its text, its JSON, node −1) under the shared "userAction" throttle with a 1,000 ms window, and
// closes the dialog around the view; Esc closes it without sending anything. UI thread only.
class AlertDialogView : public QWidget {
    Q_OBJECT
public:
    // `mgr` sends the answers and must not be null.
    AlertDialogView(models::AlertDialogMessage message, std::shared_ptr<ChatMgr> mgr,
                    QWidget* parent = nullptr);

    const QList<QPushButton*>& buttons() const { return _buttons; }
    QString text() const;
    // The style the buttons are laid out in.
    QString layoutStyle() const { return _style; }

    static constexpr qint64 kThrottleMs = 1000;

Q_SIGNALS:
    // The dialog should close: after an accepted press, or on Esc.
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(int index);
    void finish();

    models::AlertDialogMessage _message;
    std::shared_ptr<ChatMgr> _mgr;
    QString _style;
    QLabel* _text;
    QList<QPushButton*> _buttons;
    bool _closing = false;
};

}  // namespace chat
