#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "models/murn/murn_profile.h"

namespace quintarel {

class MurnStore;

// The Murn a hub store works on: the active one, else the default one or the first, which the
// Murn store is then switched to. None without any Murn. UI thread.
QCoro::Task<std::optional<models::MurnProfile>> ensureHubMurn(MurnStore& store);

// Reloads the named Murn directory's namespace in the resource registry.
using HubResourcesChanged = std::function<QCoro::Task<>(QString dirName)>;

// Awaits the callback; a failure (a missing callback too) is only logged as
// "<storeName>: resource refresh failed for <dirName>".
QCoro::Task<> notifyHubResourcesChanged(const HubResourcesChanged& callback, QString dirName,
                                        QString storeName);

}  // namespace quintarel
