#pragma once

#include <QCoroTask>
#include <optional>

#include "models/murn/murn_profile.h"

namespace quintarel {

class MurnStore;

// The Murn a hub store works on: the active one, else the default one or the first, which the
// Murn store is then switched to. None without any Murn. UI thread.
QCoro::Task<std::optional<models::MurnProfile>> ensureHubMurn(MurnStore& store);

}  // namespace quintarel
