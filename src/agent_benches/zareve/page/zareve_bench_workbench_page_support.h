#pragma once

#include <QCoroTask>
#include <QObject>
#include <exception>
#include <optional>

#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"
#include "framework/core/errors.h"
#include "framework/platform/owner_bound.h"

// What the workbench page's parts share: waits bound to the page and host answers as pending
// values.
namespace agent_benches::zareve_page {

// The value of `task` while `owner` lives; none once it is gone.
template <class T>
QCoro::Task<std::optional<T>> whileShown(QObject* owner, QCoro::Task<T> task) {
    std::optional<T> value;
    co_await framework::bindAwait(owner, std::move(task), [&value](T v) { value = std::move(v); });
    co_return value;
}
inline QCoro::Task<bool> whileShown(QObject* owner, QCoro::Task<> task) {
    bool shown = false;
    co_await framework::bindAwait(owner, std::move(task), [&shown] { shown = true; });
    co_return shown;
}

// A host answer as a pending value: never throws.
template <class T>
QCoro::Task<ZarevePending<T>> settle(QCoro::Task<T> task) {
    ZarevePending<T> out;
    out.loading = false;
    try {
        out.value = co_await std::move(task);
    } catch (...) {
        out.error = framework::errorText(std::current_exception());
    }
    co_return out;
}

inline bool isArchived(const ZareveBenchLibrary& library) {
    return library.library.lifecycle() == ZareveLibraryLifecycle::archived;
}

}  // namespace agent_benches::zareve_page
