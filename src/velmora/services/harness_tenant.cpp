#include "velmora/services/harness_tenant.h"

#include "framework/config/config.h"
#include "velmora/core/package/package_path_component.h"
#include "velmora/services/harness_logging.h"

namespace velmora {

namespace {

bool isSafeTenant(const QString& code) { return isSafePathComponent(code) && !code.contains(u':'); }

}  // namespace

QString harnessPathTenant(const QString& merchant) {
    const QString fallback = framework::Config::defaultMerchant;
    const QString code = merchant.isEmpty() ? fallback : merchant;
    if (code.isEmpty() || isSafeTenant(code)) return code;
    qCWarning(lcVelmoraHarness).noquote()
        << "Harness tenant code is not a safe folder name; using the default tenant:" << code;
    return isSafeTenant(fallback) ? fallback : QString();
}

}  // namespace velmora
