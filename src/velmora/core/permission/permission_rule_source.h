#pragma once

#include <QObject>
#include <optional>

#include "velmora/core/permission/permission_ruleset.h"

namespace velmora {

// Holds the global permission ruleset that the permission gate evaluates; the permission store
// is one. A QObject, so the gate notices when its source goes. UI thread only.
class PermissionRuleSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual const std::optional<PermissionRuleset>& globalPermission() const = 0;
};

}  // namespace velmora
