#include "framework/platform/file_picker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

// Gives the keyboard back to `window`, which a closed dialog lay over, once the closing is
// done. Return on the file name's completion list accepts the dialog while the list is still
// up: the window system focuses the window beneath, but QApplication, in popup mode then,
// ignores that activation and leaves no window active, so no control has the focus and Tab
// moves none that shows (the keys still reach the window's last focused control). Without a
// window manager nothing focuses the window at all. So, once the closing is done (no popup
// left, the closed dialog no longer the active window: a few turns later), when no window is
// active, one that the window system focused is made active, and one it did not asks to be.
// Looked at once, then every kRetryMs at most kRetries times (half a second).
constexpr int kRetries = 25;
constexpr int kRetryMs = 20;

void handBackKeyboard(QPointer<QWidget> window, int turnsLeft = kRetries) {
    if (!window) return;
    QTimer::singleShot(turnsLeft == kRetries ? 0 : kRetryMs, window, [window, turnsLeft] {
        if (!window->isVisible()) return;
        QWidget* active = QApplication::activeWindow();
        if (active && active->isVisible()) return;
        if (active || QApplication::activePopupWidget()) {
            if (turnsLeft > 0) handBackKeyboard(window, turnsLeft - 1);
            return;
        }
        QWindow* focused = QGuiApplication::focusWindow();
        if (focused && focused == window->windowHandle()) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(window);
            QT_WARNING_POP
        } else if (!focused) {
            window->activateWindow();
        }
    });
}

// Opens the configured dialog and yields its selected paths; none when it was cancelled.
QCoro::Task<QStringList> selectedPaths(QPointer<QFileDialog> dialog) {
    auto finished = signalOrGone(dialog.data(), &QDialog::finished);
    const QPointer<QWidget> window = dialog->parentWidget();
    dialog->open();
    const bool ended = co_await std::move(finished);
    handBackKeyboard(window);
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
