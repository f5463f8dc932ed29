#include "client/main_window.h"

#include <QCloseEvent>

namespace client {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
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
