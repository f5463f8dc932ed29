#include "client/app/main_window.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "framework/platform/enter_key_action.h"

namespace client {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    fitScreen();
    // Enter presses the focused button on every page, as Space does; screens with a primary
    // action install their own, which hears the key first.
    framework::EnterKeyAction::install(this, nullptr);
}

QSize MainWindow::fittingSize(QSize available, QMargins frame) {
    const QSize room = available.shrunkBy(frame);
    return QSize(kWidth, kHeight).boundedTo(room.expandedTo(QSize(1, 1)));
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The frame is known once the window manager framed the window: it moves the window then.
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::WindowActivate:
        case QEvent::ScreenChangeInternal:
            fitScreen();
            break;
        default:
            break;
    }
    return handled;
}

void MainWindow::fitScreen() {
    const QScreen* shownOn = screen();
    if (!shownOn) return;
    const QRect available = shownOn->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize room = fittingSize(available.size(), frame);
    if (minimumSize() != room) setMinimumSize(room);
    if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
    if (_placed || !isVisible() || frame.isNull() || windowState() != Qt::WindowNoState) return;
    _placed = true;
    // The frame inside the free area, where the window manager put it partly outside.
    const QRect framed = geometry().marginsAdded(frame);
    const int x = std::clamp(framed.left(), available.left(),
                             std::max(available.left(), available.right() + 1 - framed.width()));
    const int y = std::clamp(framed.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - framed.height()));
    if (QPoint(x, y) != framed.topLeft()) move(x, y);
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
