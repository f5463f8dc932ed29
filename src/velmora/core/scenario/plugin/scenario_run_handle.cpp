#include "velmora/core/scenario/plugin/scenario_run_handle.h"

#include <exception>
#include <utility>

#include "framework/core/errors.h"

namespace velmora {

void ScenarioRunHandle::add(std::unique_ptr<ScenarioResourceLease> lease) {
    if (_disposed) {
        throw framework::StateError(
            QStringLiteral("Cannot add a resource to a disposed ScenarioRunHandle."));
    }
    _leases.push_back(std::move(lease));
}

QCoro::Task<> ScenarioRunHandle::dispose() {
    if (_disposed) co_return;
    _disposed = true;
    // The frame owns the leases from here on, so nothing below touches the handle.
    std::vector<std::unique_ptr<ScenarioResourceLease>> leases = std::exchange(_leases, {});
    std::exception_ptr firstFailure;
    for (auto lease = leases.rbegin(); lease != leases.rend(); ++lease) {
        try {
            QCoro::Task<> release = (*lease)->dispose();
            co_await std::move(release);
        } catch (...) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

QList<QString> ScenarioRunHandle::leaseIds() const {
    QList<QString> ids;
    for (const auto& lease : _leases) ids.append(lease->id());
    return ids;
}

}  // namespace velmora
