#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/json/json.h"

namespace velmora {

enum class PermissionAction { allow, deny, ask };

// "allow", "deny" or "ask".
QString permissionActionName(PermissionAction action);
// Reads "allow", "deny" or "ask" in any letter case; throws framework::FormatError
// "Invalid permission action: <text>" for anything else.
PermissionAction permissionActionFromString(const QString& text);

// Either an action or a nested map from a glob pattern or sub-key to a config; neither is the
// empty config. Equal when the actions and the nested entries (in order) are equal.
struct PermissionConfig {
    using Entries = std::vector<std::pair<QString, PermissionConfig>>;

    std::optional<PermissionAction> action;
    std::shared_ptr<const Entries> nested;

    // A text gives an action, an object a nested config of its entries in order; throws
    // framework::FormatError "Invalid permission config: <value>" for anything else, or the
    // action's error.
    static PermissionConfig fromValue(const framework::Json& value);
    // The action's name, or an object of the nested entries; {} for the empty config.
    framework::Json toMap() const;
    QString toString() const;

    bool operator==(const PermissionConfig& other) const;
};

// Permission rules by category ("read", "write", "bash", "*", …), in insertion order. Held by
// agents and stores; nothing evaluates a request against it.
struct PermissionRuleset {
    QList<std::pair<QString, PermissionConfig>> categories;

    // One category per entry of the object; a failing value fails the whole call
    // (framework::FormatError).
    static PermissionRuleset fromConfig(const framework::Json& config);
    framework::Json toMap() const;
    framework::Json toJson() const { return toMap(); }
    // "PermissionRuleset(categories: read, write)".
    QString toString() const;
    // The config of a category, or null.
    const PermissionConfig* category(const QString& name) const;

    // The same categories with equal configs, in any order.
    bool operator==(const PermissionRuleset& other) const;
};

}  // namespace velmora
