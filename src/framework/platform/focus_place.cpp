#include "framework/platform/focus_place.h"

#include <QApplication>
#include <QWidget>

namespace framework {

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
    if (index >= found.size()) return;
    // A control just added to a shown layout is shown a turn later, and a hidden control takes
    // no focus: it and its new ancestors are shown now. One hidden on purpose stays hidden.
    QList<QWidget*> unshown;
    for (QWidget* w = found[index]; w && !w->isVisible(); w = w->parentWidget()) {
        const bool onPurpose = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden();
        if (onPurpose || w->isWindow()) {
            unshown.clear();
            break;
        }
        unshown.prepend(w);
    }
    for (QWidget* w : unshown) w->show();
    found[index]->setFocus(Qt::OtherFocusReason);
}

}  // namespace framework
