#include "agent/studio/focus_place.h"

#include <QApplication>
#include <QWidget>

namespace agent {

namespace {

QList<QWidget*> named(const QList<QWidget*>& tops, const QString& name) {
    QList<QWidget*> found;
    for (QWidget* top : tops) {
        if (!top) continue;
        if (top->objectName() == name) found.append(top);
        found.append(top->findChildren<QWidget*>(name));
    }
    return found;
}

}  // namespace

FocusPlace FocusPlace::among(const QList<QWidget*>& tops) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->objectName().isEmpty()) return {};
    const qsizetype index = named(tops, focused->objectName()).indexOf(focused);
    if (index < 0) return {};
    return {focused->objectName(), index};
}

void FocusPlace::restore(const QList<QWidget*>& tops) const {
    if (index < 0) return;
    const QList<QWidget*> found = named(tops, name);
    if (index < found.size()) found[index]->setFocus(Qt::OtherFocusReason);
}

}  // namespace agent
