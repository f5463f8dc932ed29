#include "framework/platform/file_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

// Opens the configured dialog and yields its selected paths; none when it was cancelled.
QCoro::Task<QStringList> selectedPaths(QPointer<QFileDialog> dialog) {
    auto finished = signalOrGone(dialog.data(), &QDialog::finished);
    dialog->open();
    const bool ended = co_await std::move(finished);
    if (!ended || !dialog) co_return QStringList();
    dialog->deleteLater();
    if (dialog->result() != QDialog::Accepted) co_return QStringList();
    co_return dialog->selectedFiles();
}

// Opens the configured dialog and yields its one selected path.
QCoro::Task<std::optional<QString>> selectedPath(QPointer<QFileDialog> dialog) {
    const QStringList paths = co_await selectedPaths(std::move(dialog));
    if (paths.isEmpty()) co_return std::nullopt;
    co_return paths.front();
}

QFileDialog* dialogOver(QWidget* context, const QString& title) {
    return new QFileDialog(context ? context->window() : nullptr, title);
}

}  // namespace

QCoro::Task<std::optional<QString>> NativeFilePicker::pickFolder(QWidget* context, QString title,
                                                                 QString startFolder) {
    QPointer<QFileDialog> dialog = dialogOver(context, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir()) dialog->setDirectory(startFolder);
    return selectedPath(dialog);
}

QCoro::Task<std::optional<QString>> NativeFilePicker::pickOpenFile(QWidget* context, QString title,
                                                                   QString nameFilter) {
    QPointer<QFileDialog> dialog = dialogOver(context, title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(nameFilter);
    return selectedPath(dialog);
}

QCoro::Task<QStringList> NativeFilePicker::pickOpenFiles(QWidget* context, QString title,
                                                         QString nameFilter) {
    QPointer<QFileDialog> dialog = dialogOver(context, title);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(nameFilter);
    return selectedPaths(dialog);
}

QCoro::Task<std::optional<QString>> NativeFilePicker::pickSaveFile(QWidget* context, QString title,
                                                                   QString suggestedName,
                                                                   QString nameFilter) {
    QPointer<QFileDialog> dialog = dialogOver(context, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter);
    // The user's documents, not the folder the process happened to start in.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QDir().mkpath(documents)) dialog->setDirectory(documents);
    dialog->selectFile(suggestedName);
    return selectedPath(dialog);
}

}  // namespace framework
