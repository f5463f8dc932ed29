#include <QMetaObject>
#include <QStandardPaths>
#include <memory>

#include "client/app/composition_root.h"
#include "client/app/guarded_application.h"
#include "client/app/main_window.h"
#include "client/app/single_instance.h"
#include "client/app/start_application.h"
#include "framework/core/logging.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/heap_tuning.h"
#include "framework/platform/private_session_bus.h"
#include "framework/platform/process_hardening.h"
#include "framework/platform/service_locator.h"
#include "framework/platform/termination_requests.h"

namespace {

QCoro::Task<> start(std::unique_ptr<client::MainWindow>* window) {
    // Options and task are named: g++ 12 destroys an aggregate argument of a co_await's call a
    // second time, which freed the application name's text while Qt still held it.
    client::StartupOptions options{.preferencesFolder = framework::PreferenceStore::defaultFolder(),
                                   .keyringService = QApplication::applicationName()};
    QCoro::Task<std::unique_ptr<client::MainWindow>> starting =
        client::startApplication(std::move(options));
    *window = co_await std::move(starting);
    if (!*window) {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts: the agent's commands must not read what the process holds.
    framework::hardenProcess();
    framework::tuneHeap();
    // Before the application object, whose platform integration already reaches for D-Bus.
    const auto sessionBus = framework::PrivateSessionBus::startIfMissing();
    framework::applyDefaultLoggingRules();
    client::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("workstation"));
    const client::SingleInstance::Claim instance = client::SingleInstance::claim(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.lock) return client::SingleInstance::reportRefusal(instance.refusal);

    std::unique_ptr<client::MainWindow> window;
    framework::TerminationRequests termination;
    QObject::connect(&termination, &framework::TerminationRequests::requested, &app, [&window] {
        if (window) {
            window->requestExit();
        } else {
            QCoreApplication::exit(0);
        }
    });
    framework::fireAndForget(start(&window), QStringLiteral("start-up"));
    const int code = QApplication::exec();
    window.reset();
    // Services may be QObjects: release them while the application object still exists.
    client::CompositionRoot::reset();
    framework::getIt().reset();
    if (sessionBus) sessionBus->stop();
    return code;
}
