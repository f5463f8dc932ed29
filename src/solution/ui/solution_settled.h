#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>

namespace solution {

// A finished load: the value, or the failure's text for the log. Screens show their own fixed
// texts, never the failure's.
template <class T>
struct Settled {
    std::optional<T> value;
    QString failure;
};

QString failureText(const std::exception_ptr& error);

// Never fails, so a screen can bind the outcome to itself and show either side.
template <class T>
QCoro::Task<Settled<T>> settled(QCoro::Task<T> task) {
    Settled<T> out;
    std::exception_ptr error;
    try {
        out.value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) out.failure = failureText(error);
    co_return out;
}

}  // namespace solution
