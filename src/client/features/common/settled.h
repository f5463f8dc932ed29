#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <optional>
#include <type_traits>

#include "client/features/common/schedule_logging.h"

namespace client {

// Awaits `task` and yields its result, or none after a failure, which is written to the debug
// log as `failureLine` followed by the error (the client has already reported it). Lets a page
// react to a failure (leave a busy state) where bindTo only logs it.
template <class T>
QCoro::Task<std::optional<T>> settled(QCoro::Task<T> task, QString failureLine) {
    try {
        co_return co_await std::move(task);
    } catch (const std::exception& error) {
        qCDebug(lcSchedule).noquote() << failureLine + QString::fromUtf8(error.what());
    } catch (...) {
        qCDebug(lcSchedule).noquote() << failureLine;
    }
    co_return std::nullopt;
}

}  // namespace client
