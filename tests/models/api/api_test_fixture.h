#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <exception>

#include "framework/core/json/json.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace models_test {

// A signed-in client of the stand-in with the checks every API client test makes: the body a
// path received last, and that a failure reaches onError once and the caller.
class ApiTest : public testing_support::NetworkTest {
protected:
    QString lastBodyText(const QString& path) const {
        const auto requests = server->requestsTo(path);
        return requests.isEmpty() ? QString() : framework::json::dump(requests.last().body);
    }
    // The entries onError appends (the HTTP layer logs refused envelopes on its own too).
    int logEntries() const {
        const QString& logs = appStore->logs();
        return int(logs.count(QStringLiteral("] ----- \n DioError")) +
                   logs.count(QStringLiteral("] ----- \n TypeError: ")));
    }

    // Runs a failing operation and returns what it threw, checking it was reported once.
    template <class T>
    std::exception_ptr failure(QCoro::Task<T> task) {
        const int before = logEntries();
        std::exception_ptr thrown;
        try {
            testing_support::runTask(std::move(task));
        } catch (...) {
            thrown = std::current_exception();
        }
        EXPECT_TRUE(thrown) << "the failure reaches the caller";
        EXPECT_EQ(logEntries(), before + 1) << "reported once";
        return thrown;
    }
};

inline QString messageOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const framework::DriskDioException& d) {
        return d.message().value_or(QString());
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    }
}

}  // namespace models_test
