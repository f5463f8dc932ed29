#pragma once

#include <QCoroTask>
#include <QList>
#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace framework {

// Waits for several tasks that already run side by side (QCoro tasks start when created) and
// gives all their results. Every task is awaited to its end, also after one failed, so no
// request is left running for nobody; then the failure of the first failing task in argument
// order is rethrown and no result is given. A void task yields std::monostate. Any thread that
// runs an event loop; the tasks resume where they complete.
template <class T>
using AwaitAllValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

namespace detail {

template <class T>
QCoro::Task<> settleInto(QCoro::Task<T> task,
                         std::shared_ptr<std::optional<AwaitAllValue<T>>> outcome,
                         std::shared_ptr<std::exception_ptr> failure) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->emplace();
        } else {
            outcome->emplace(co_await std::move(task));
        }
    } catch (...) {
        *failure = std::current_exception();
    }
}

}  // namespace detail

template <class... Ts>
QCoro::Task<std::tuple<AwaitAllValue<Ts>...>> awaitAll(QCoro::Task<Ts>... tasks) {
    constexpr std::size_t kCount = sizeof...(Ts);
    std::tuple<std::shared_ptr<std::optional<AwaitAllValue<Ts>>>...> outcomes{
        std::make_shared<std::optional<AwaitAllValue<Ts>>>()...};
    std::array<std::shared_ptr<std::exception_ptr>, kCount> failures;
    for (auto& f : failures) f = std::make_shared<std::exception_ptr>();
    std::vector<QCoro::Task<>> waits;
    waits.reserve(kCount);
    auto taskTuple = std::make_tuple(std::move(tasks)...);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (waits.push_back(detail::settleInto(std::move(std::get<I>(taskTuple)),
                                            std::get<I>(outcomes), failures[I])),
         ...);
    }
    (std::index_sequence_for<Ts...>{});
    for (auto& wait : waits) co_await std::move(wait);
    for (const auto& f : failures) {
        if (*f) std::rethrow_exception(*f);
    }
    co_return std::apply([](auto&... outcome) { return std::make_tuple(std::move(**outcome)...); },
                         outcomes);
}

// The same over a list of tasks of one type (a vector: tasks move only); the results keep the
// list's order.
template <class T>
QCoro::Task<QList<AwaitAllValue<T>>> awaitAll(std::vector<QCoro::Task<T>> tasks) {
    std::vector<std::shared_ptr<std::optional<AwaitAllValue<T>>>> outcomes;
    std::vector<std::shared_ptr<std::exception_ptr>> failures;
    std::vector<QCoro::Task<>> waits;
    for (auto& task : tasks) {
        outcomes.push_back(std::make_shared<std::optional<AwaitAllValue<T>>>());
        failures.push_back(std::make_shared<std::exception_ptr>());
        waits.push_back(detail::settleInto(std::move(task), outcomes.back(), failures.back()));
    }
    for (auto& wait : waits) co_await std::move(wait);
    for (const auto& f : failures) {
        if (*f) std::rethrow_exception(*f);
    }
    QList<AwaitAllValue<T>> results;
    results.reserve(qsizetype(outcomes.size()));
    for (auto& outcome : outcomes) results.append(std::move(**outcome));
    co_return results;
}

namespace detail {

template <class T>
struct GatherState {
    std::function<QCoro::Task<T>(int)> makeTask;
    int count = 0;
    int next = 0;
    std::vector<std::optional<AwaitAllValue<T>>> outcomes;
    std::vector<std::exception_ptr> failures;
    bool failed = false;
};

// Takes the next index until none is left or a task has failed.
template <class T>
QCoro::Task<> gatherWorker(std::shared_ptr<GatherState<T>> state) {
    while (!state->failed && state->next < state->count) {
        const int index = state->next++;
        try {
            // Named: a task temporary inside a co_await expression is not safe here.
            QCoro::Task<T> task = state->makeTask(index);
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                state->outcomes[std::size_t(index)].emplace();
            } else {
                state->outcomes[std::size_t(index)].emplace(co_await std::move(task));
            }
        } catch (...) {
            state->failures[std::size_t(index)] = std::current_exception();
            state->failed = true;
        }
    }
}

template <class T>
QCoro::Task<QList<AwaitAllValue<T>>> gatherRun(std::shared_ptr<GatherState<T>> state, int limit) {
    std::vector<QCoro::Task<>> workers;
    const int workerCount = qMin(qMax(1, limit), state->count);
    workers.reserve(std::size_t(qMax(0, workerCount)));
    for (int i = 0; i < workerCount; ++i) workers.push_back(gatherWorker(state));
    for (auto& worker : workers) co_await std::move(worker);
    for (const auto& f : state->failures) {
        if (f) std::rethrow_exception(f);
    }
    QList<AwaitAllValue<T>> results;
    results.reserve(state->count);
    for (auto& outcome : state->outcomes) results.append(std::move(*outcome));
    co_return results;
}

}  // namespace detail

// Runs makeTask(0) … makeTask(count - 1) with at most `limit` of them in flight and gives their
// results in index order. After a failure no further task starts; once the tasks in flight have
// ended, the failure of the lowest failing index is rethrown, as awaitAll does. Not itself a
// coroutine: the callable goes into shared state before any task starts.
template <class MakeTask>
auto gatherBounded(int count, int limit, MakeTask makeTask)
    -> QCoro::Task<QList<AwaitAllValue<typename std::invoke_result_t<MakeTask, int>::value_type>>> {
    using T = typename std::invoke_result_t<MakeTask, int>::value_type;
    auto state = std::make_shared<detail::GatherState<T>>();
    state->makeTask = std::move(makeTask);
    state->count = qMax(0, count);
    state->outcomes.resize(std::size_t(state->count));
    state->failures.resize(std::size_t(state->count));
    return detail::gatherRun(std::move(state), limit);
}

}  // namespace framework
