#include "client/main_window.h"

namespace client {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
}

}  // namespace client
