#include <QApplication>
#include <QMetaObject>
#include <QStandardPaths>
#include <memory>

#include "client/config/service_locator.h"
#include "client/main_window.h"
#include "client/single_instance.h"
#include "client/start_application.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/service_locator.h"

namespace {

QCoro::Task<> start(std::unique_ptr<client::MainWindow>* window) {
    *window = co_await client::startApplication(
        {.preferencesFolder = framework::PreferenceStore::defaultFolder(),
         .keyringService = QApplication::applicationName()});
    if (!*window) {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("workstation"));
    const auto instance = client::SingleInstance::claim(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance) return client::SingleInstance::reportAlreadyRunning();

    std::unique_ptr<client::MainWindow> window;
    framework::fireAndForget(start(&window), QStringLiteral("start-up"));
    const int code = QApplication::exec();
    window.reset();
    // Services may be QObjects: release them while the application object still exists.
    client::ServiceLocator::reset();
    framework::getIt().reset();
    return code;
}
