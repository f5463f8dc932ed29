#pragma once

#include <QString>
#include <optional>

#include "velmora/core/permission/permission_rule_source.h"
#include "velmora/stores/base/base_store_mixin.h"

namespace velmora {

// The global permission ruleset the conversation loop requires; held, not evaluated. One app-wide
// and one per chat sandbox. UI thread only.
class PermissionStore : public PermissionRuleSource, public BaseStoreMixin {
    Q_OBJECT
    Q_PROPERTY(std::optional<velmora::PermissionRuleset> globalPermission READ globalPermission
                   NOTIFY globalPermissionChanged)
public:
    // Starts from the default ruleset.
    explicit PermissionStore(QObject* parent = nullptr);

    const std::optional<PermissionRuleset>& globalPermission() const override {
        return _globalPermission;
    }
    // Sets the default ruleset.
    void initPermissionSystem();

    // "globalPermission: PermissionRuleset(…)".
    QString toString() const;

Q_SIGNALS:
    void globalPermissionChanged();

private:
    std::optional<PermissionRuleset> _globalPermission;
};

}  // namespace velmora
