#include "quintarel/stores/hub_active_murn.h"

#include "quintarel/stores/murn_store.h"

namespace quintarel {

QCoro::Task<std::optional<models::MurnProfile>> ensureHubMurn(MurnStore& store) {
    std::optional<models::MurnProfile> profile = store.activeMurn();
    if (profile) co_return profile;
    profile = store.defaultMurn();
    if (!profile && !store.murns().isEmpty()) profile = store.murns().first();
    if (!profile) co_return std::nullopt;
    QCoro::Task<> switching = store.switchMurn(profile->id);
    co_await std::move(switching);
    co_return profile;
}

}  // namespace quintarel
