#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "velmora/core/scenario/plugin/capability/scenario_resource_lease.h"

namespace velmora {

// The leases of an activated scenario app, owned here alone and released in reverse order of
// acquisition. The bench disposes the handle when its run ends; dropping it undisposed releases
// nothing.
class ScenarioRunHandle {
public:
    ScenarioRunHandle() = default;
    ScenarioRunHandle(const ScenarioRunHandle&) = delete;
    ScenarioRunHandle& operator=(const ScenarioRunHandle&) = delete;

    // Appends a non-null lease. Throws framework::StateError "Cannot add a resource to a disposed
    // ScenarioRunHandle." once disposed.
    void add(std::unique_ptr<ScenarioResourceLease> lease);
    // Releases every lease once, last acquired first, each after the one before has finished;
    // a failed release does not stop the others and the first failure is rethrown at the end.
    // A second call completes at once. The handle may go away while the task runs.
    QCoro::Task<> dispose();

    bool disposed() const { return _disposed; }
    // The lease ids in acquisition order.
    QList<QString> leaseIds() const;

private:
    std::vector<std::unique_ptr<ScenarioResourceLease>> _leases;
    bool _disposed = false;
};

}  // namespace velmora
