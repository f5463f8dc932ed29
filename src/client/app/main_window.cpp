#include "client/app/main_window.h"

#include <QCloseEvent>

#include "framework/platform/enter_key_action.h"

namespace client {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    // Enter presses the focused button on every page, as Space does; screens with a primary
    // action install their own, which hears the key first.
    framework::EnterKeyAction::install(this, nullptr);
}

void MainWindow::requestExit() {
    if (_closeIntercepted) {
        Q_EMIT exitRequested();
    } else {
        close();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!_closeIntercepted) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    Q_EMIT closeRequested();
}

}  // namespace client
