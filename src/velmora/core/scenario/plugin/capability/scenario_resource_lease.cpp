#include "velmora/core/scenario/plugin/capability/scenario_resource_lease.h"

#include <utility>

namespace velmora {

ScenarioResourceLease::ScenarioResourceLease(QString id, Release release)
    : _id(std::move(id)), _release(std::move(release)) {}

QCoro::Task<> ScenarioResourceLease::dispose() {
    if (!_release) co_return;
    QCoro::Task<> release = _release();
    co_await std::move(release);
}

}  // namespace velmora
