#include "velmora/widgets/dialog_answer.h"

#include <QApplication>
#include <QPointer>

#include "framework/platform/owner_bound.h"

namespace velmora {

QWidget* dialogHostWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && !qobject_cast<QDialog*>(widget))
            return widget;
    }
    return nullptr;
}

QCoro::Task<bool> openAndAwait(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> watched(dialog);
    auto finished = framework::signalOrGone(dialog, &QDialog::finished);
    dialog->open();
    const bool ended = co_await finished;
    co_return ended && watched && watched->result() == QDialog::Accepted;
}

}  // namespace velmora
