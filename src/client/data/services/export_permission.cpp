#include "client/data/services/export_permission.h"

#include "framework/platform/service_locator.h"
#include "framework/stores/auth_store.h"

namespace client {

bool canExportData() {
    auto& locator = framework::getIt();
    if (!locator.isRegistered<framework::AuthStore>()) return false;
    const auto auth = locator.get<framework::AuthStore>();
    return auth->isAdminOrSuper() || auth->hasPermission(QStringLiteral("data:export"));
}

}  // namespace client
