#include "velmora/widgets/common/dialog_answer.h"

#include <QApplication>
#include <memory>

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

QCoro::Task<int> openAndAwaitResult(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken at the emission: the dialog may be deleted before the wait resumes.
    auto result = std::make_shared<int>(QDialog::Rejected);
    QObject::connect(dialog, &QDialog::finished, dialog, [result](int code) { *result = code; });
    auto finished = framework::signalOrGone(dialog, &QDialog::finished);
    dialog->open();
    co_await finished;
    co_return *result;
}

QCoro::Task<bool> openAndAwait(QDialog* dialog) {
    QCoro::Task<int> answering = openAndAwaitResult(dialog);
    co_return co_await std::move(answering) == QDialog::Accepted;
}

}  // namespace velmora
