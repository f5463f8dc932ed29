// Lets exceptions reach the event loop in the ways the application meets them, prints every
// toast it raises, and ends with code 0 if it is still running afterwards.
#include <QTimer>
#include <stdexcept>

#include "client/app/guarded_application.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    client::GuardedApplication app(argc, argv);
    using framework::Application;
    Application::on(
        framework::EventType::toast,
        [](const QVariant& text) { qInfo().noquote() << "toast:" << text.toString(); }, true);
    Application::on(
        QStringLiteral("probe"),
        [](const QVariant&) -> void { throw std::runtime_error("a listener failed"); }, true);
    QTimer::singleShot(0, [] { throw framework::StateError(QStringLiteral("a timer failed")); });
    QTimer::singleShot(0, [] { Application::emit(QStringLiteral("probe")); });
    QMetaObject::invokeMethod(
        &app, [] { throw 42; }, Qt::QueuedConnection);
    QTimer::singleShot(0, [] {
        qInfo().noquote() << "still running";
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
