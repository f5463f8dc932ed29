#include "velmora/stores/permission_store.h"

#include "velmora/core/permission/default_permissions.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

PermissionStore::PermissionStore(QObject* parent)
    : PermissionRuleSource(parent), BaseStoreMixin(lcVelmoraStore) {
    initPermissionSystem();
}

void PermissionStore::initPermissionSystem() {
    _globalPermission = DefaultPermissions::defaults();
    Q_EMIT globalPermissionChanged();
    qCInfo(logger()) << "Permission system initialized with default rules";
}

QString PermissionStore::toString() const {
    return QStringLiteral("globalPermission: ") +
           (_globalPermission ? _globalPermission->toString() : QStringLiteral("null"));
}

}  // namespace velmora
