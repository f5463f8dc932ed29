#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

#include "support/run_task.h"

// What the knowledge-library host tests share.
namespace zareve_host_testing {

QByteArray bytesOf(const QString& path);
// "sha256:" and the hex digest, computed here rather than by the code under test.
QString sha(const QByteArray& bytes);
// "state: …", "argument: …", "format: …", "io: …" by the failure's kind, or its text.
QString failureText(const std::exception_ptr& failure);

template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        testing_support::runTask(std::move(task));
    } catch (...) {
        return failureText(std::current_exception());
    }
    return QStringLiteral("succeeded");
}

template <class F>
QString failureOfCall(F call) {
    try {
        call();
    } catch (...) {
        return failureText(std::current_exception());
    }
    return QStringLiteral("succeeded");
}

}  // namespace zareve_host_testing
