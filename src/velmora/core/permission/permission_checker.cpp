#include "velmora/core/permission/permission_checker.h"

#include <utility>

namespace velmora {

PermissionChecker::PermissionChecker(PermissionRuleset ruleset) : _ruleset(std::move(ruleset)) {}

QString PermissionChecker::toString() const {
    return QStringLiteral("PermissionChecker(ruleset: %1)").arg(_ruleset.toString());
}

}  // namespace velmora
