#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "velmora/core/worker_thread.h"

namespace velmora {

// Runs `work` on a worker and rethrows its failure on the awaiting thread, so the practice
// database's jobs can throw their own exception types across the thread hop.
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> runZareveJob(Work work) {
    using Result = std::invoke_result_t<Work>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    struct Caught {
        Work work;
        Outcome operator()() {
            Outcome out;
            try {
                out.value.emplace(work());
            } catch (...) {
                out.error = std::current_exception();
            }
            return out;
        }
    };
    QCoro::Task<Outcome> running = runOnWorker(Caught{std::move(work)});
    Outcome outcome = co_await std::move(running);
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return std::move(*outcome.value);
}

}  // namespace velmora
