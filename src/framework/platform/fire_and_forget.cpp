#include "framework/platform/fire_and_forget.h"

#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

QCoro::Task<> runGuarded(QCoro::Task<> task, QString what) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) detail::logBoundFailure(what, failure);
}

}  // namespace

void fireAndForget(QCoro::Task<> task, QString what) {
    runGuarded(std::move(task), std::move(what));
}

}  // namespace framework
