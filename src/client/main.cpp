#include <QApplication>

#include "client/main_window.h"
#include "framework/platform/service_locator.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("workstation"));

    int code = 0;
    {
        client::MainWindow window;
        window.show();
        code = QApplication::exec();
    }
    // Services may be QObjects: release them while the application object still exists.
    framework::getIt().reset();
    return code;
}
