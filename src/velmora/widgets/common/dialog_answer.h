#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QWidget>

namespace velmora {

// The window a chat dialog opens over: the active window, else the first visible top-level
// window, else none. UI thread only.
QWidget* dialogHostWindow();

// Opens `dialog` window-modally with QDialog::open and waits for its `finished` signal; true
// only when it ended Accepted. A dialog destroyed before it finishes answers false. The dialog
// deletes itself once closed. UI thread only.
QCoro::Task<bool> openAndAwait(QDialog* dialog);
// openAndAwait answering the dialog's result code (Rejected for a dialog destroyed first).
QCoro::Task<int> openAndAwaitResult(QDialog* dialog);

}  // namespace velmora
