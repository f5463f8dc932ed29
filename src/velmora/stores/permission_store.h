#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "velmora/core/permission/permission_ruleset.h"
#include "velmora/stores/base/base_store_mixin.h"

namespace velmora {

// The global permission ruleset the conversation loop requires; held, not evaluated. One app-wide
// and one per chat sandbox. UI thread only.
class PermissionStore : public QObject, public BaseStoreMixin {
    Q_OBJECT
    Q_PROPERTY(std::optional<velmora::PermissionRuleset> globalPermission READ globalPermission
                   NOTIFY globalPermissionChanged)
public:
    // Starts from the default ruleset.
    explicit PermissionStore(QObject* parent = nullptr);

    const std::optional<PermissionRuleset>& globalPermission() const { return _globalPermission; }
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
