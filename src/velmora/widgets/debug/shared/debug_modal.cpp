#include "velmora/widgets/debug/shared/debug_modal.h"

#include <QPointer>
#include <QWidget>

#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"

namespace velmora {

void openDebugModal(QWidget* content, QWidget* context) {
    QWidget* window = context ? context->window() : nullptr;
    auto* dialog = new framework::CommonAlertDialog(content, {}, nullptr, window);
    dialog->setObjectName(QStringLiteral("debugModal"));
    dialog->setModal(true);
    if (window) dialog->setBarrierDismissible(true);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    if (context) {
        QPointer<framework::CommonAlertDialog> guarded = dialog;
        framework::endWith(context, dialog, [guarded] {
            if (guarded) guarded->pop();
        });
    }
    dialog->open();
}

}  // namespace velmora
