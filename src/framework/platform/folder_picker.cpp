#include "framework/platform/folder_picker.h"

#include <QFileDialog>
#include <QPointer>

#include "framework/platform/owner_bound.h"

namespace framework {

QCoro::Task<std::optional<QString>> NativeFolderPicker::pickFolder(QWidget* context,
                                                                   QString title) {
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    auto finished = signalOrGone(dialog.data(), &QDialog::finished);
    dialog->open();
    const bool ended = co_await std::move(finished);
    if (!ended || !dialog) co_return std::nullopt;
    dialog->deleteLater();
    if (dialog->result() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        co_return std::nullopt;
    }
    co_return dialog->selectedFiles().front();
}

}  // namespace framework
