#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

namespace health_test {

// Sends one pointer event to a widget, as the pointer would.
inline void pointer(QWidget* target, QEvent::Type type, QPointF at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// The texts of every label under a widget, in creation order.
inline QStringList labelTexts(const QWidget* root) {
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>()) texts.append(label->text());
    return texts;
}

}  // namespace health_test
