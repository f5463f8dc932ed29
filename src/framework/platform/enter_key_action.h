#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace framework {

// Enter and the keypad's Enter anywhere in a screen press its primary button, the way a desktop
// form submits: from a field, from the primary button itself, from a check box. When the focus
// rests on another push or tool button, Enter presses that one instead. A key the focused widget
// takes itself (a new line in a multi-line editor, a button of a dialog) never reaches it.
// Nothing happens while the primary button is disabled or hidden; without a primary button only
// a focused push or tool button is pressed. Lives as long as `scope`; UI thread only.
class EnterKeyAction : public QObject {
    Q_OBJECT
public:
    static EnterKeyAction* install(QWidget* scope, QAbstractButton* primary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnterKeyAction(QWidget* scope, QAbstractButton* primary);

    QPointer<QAbstractButton> _primary;
};

}  // namespace framework
