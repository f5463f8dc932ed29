#include "support/focus_ring.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

namespace testing_support {

int pixelsChangedByFocus(QWidget* shown, QWidget* focused, QWidget* elsewhere) {
    QWidget* target = focused ? focused : shown;
    if (elsewhere)
        elsewhere->setFocus();
    else
        target->clearFocus();
    QApplication::processEvents();
    const QImage before = shown->grab().toImage();
    target->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage after = shown->grab().toImage();
    if (before.size() != after.size()) return before.width() * before.height();
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) ++changed;
        }
    }
    return changed;
}

bool showsFocusRing(QWidget* shown, int changedPixels) {
    return changedPixels >= shown->width() + shown->height();
}

QStringList buttonsShowingNoFocus(QWidget* scope) {
    QStringList missing;
    for (QAbstractButton* button : scope->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button)) continue;
        if (!button->isVisible() || !button->isEnabled() || !(button->focusPolicy() & Qt::TabFocus))
            continue;
        button->clearFocus();
        QApplication::processEvents();
        const QSize unfocused = button->sizeHint();
        const bool ring = showsFocusRing(button, pixelsChangedByFocus(button));
        const bool resized = button->sizeHint() != unfocused;
        if (ring && !resized) continue;
        QString name = button->objectName();
        for (const QString& other : {button->text(), button->accessibleName()}) {
            if (name.isEmpty()) name = other;
        }
        if (name.isEmpty()) name = QString::fromLatin1(button->metaObject()->className());
        missing.append(resized ? name + QStringLiteral(" (resized)") : name);
    }
    return missing;
}

}  // namespace testing_support
