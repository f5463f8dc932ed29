#include "framework/platform/picker_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

namespace framework {

namespace {

bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

bool isActivationKey(const QKeyEvent& event) {
    return isEnter(event) || event.key() == Qt::Key_Space;
}

bool handlePickerRowKey(QWidget& row, const QKeyEvent& event, const std::function<void()>& choose) {
    if (isActivationKey(event)) {
        if (!event.isAutoRepeat()) choose();
        return true;
    }
    const bool forward = event.key() == Qt::Key_Down || event.key() == Qt::Key_Right;
    if (!forward && event.key() != Qt::Key_Up && event.key() != Qt::Key_Left) return false;
    // The widget's own Tab handling asks its parents where the focus goes next.
    QKeyEvent step(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                   forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(&row, &step);
    return true;
}

bool clickOnEnter(QAbstractButton& button, const QKeyEvent& event) {
    if (!isEnter(event)) return false;
    if (!event.isAutoRepeat()) button.click();
    return true;
}

}  // namespace framework
