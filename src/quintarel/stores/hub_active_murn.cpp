#include "quintarel/stores/hub_active_murn.h"

#include "framework/core/errors.h"
#include "quintarel/quintarel_logging.h"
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

QCoro::Task<> notifyHubResourcesChanged(const HubResourcesChanged& callback, QString dirName,
                                        QString storeName) {
    try {
        if (!callback) throw framework::StateError(QStringLiteral("no callback"));
        QCoro::Task<> reload = callback(dirName);
        co_await std::move(reload);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << storeName + ": resource refresh failed for " + dirName +
                                                " " +
                                                framework::errorText(std::current_exception());
    }
}

}  // namespace quintarel
