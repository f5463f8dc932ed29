#include "velmora/services/harness_tenant.h"

#include "framework/config/config.h"
#include "velmora/core/path/safe_path_component.h"

namespace velmora {

QString harnessPathTenant(const QString& merchant) {
    return safeMerchant(merchant.isEmpty() ? framework::Config::defaultMerchant : merchant,
                        "Harness package sync");
}

}  // namespace velmora
