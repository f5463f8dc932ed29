#include "client/app/guarded_application.h"

#include <cxxabi.h>

#include <QLoggingCategory>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "framework/config/application.h"

Q_LOGGING_CATEGORY(lcMain, "client.main")

namespace client {

namespace {

QString currentExceptionType() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return QStringLiteral("unknown type");
    int status = 0;
    char* plain = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    QString name = QString::fromUtf8(status == 0 && plain ? plain : type->name());
    std::free(plain);
    return name;
}

// Called inside a catch block: the exception being handled is the one reported.
void reportUncaughtError(const QString& text) {
    qCCritical(lcMain).noquote()
        << QStringLiteral("Uncaught error: %1 (%2)").arg(text, currentExceptionType());
    try {
        framework::Application::toast(text);
    } catch (const std::exception& e) {
        qCCritical(lcMain).noquote()
            << QStringLiteral("the error could not be shown: ") + QString::fromUtf8(e.what());
    }
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportUncaughtError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUncaughtError(QStringLiteral("未知错误"));
    }
    return true;
}

}  // namespace client
