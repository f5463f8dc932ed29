#include "framework/platform/fire_and_forget.h"

#include "framework/core/logging.h"

namespace framework {

namespace {

QCoro::Task<> runGuarded(QCoro::Task<> task, QString what) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        qCWarning(lcFramework).noquote() << what << "(non-fatal):" << e.what();
    } catch (...) {
        qCWarning(lcFramework).noquote() << what << "(non-fatal): unknown error";
    }
}

}  // namespace

void fireAndForget(QCoro::Task<> task, QString what) {
    runGuarded(std::move(task), std::move(what));
}

}  // namespace framework
