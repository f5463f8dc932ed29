#include "velmora/core/permission/permission_ruleset.h"

#include <QStringList>

#include "framework/core/json/format_error.h"
#include "framework/core/json/json_text_form.h"

namespace velmora {

using framework::Json;

QString permissionActionName(PermissionAction action) {
    switch (action) {
        case PermissionAction::allow:
            return QStringLiteral("allow");
        case PermissionAction::deny:
            return QStringLiteral("deny");
        case PermissionAction::ask:
            return QStringLiteral("ask");
    }
    return {};
}

PermissionAction permissionActionFromString(const QString& text) {
    const QString lower = text.toLower();
    for (PermissionAction a :
         {PermissionAction::allow, PermissionAction::deny, PermissionAction::ask}) {
        if (lower == permissionActionName(a)) return a;
    }
    throw framework::FormatError(QStringLiteral("Invalid permission action: ") + text);
}

PermissionConfig PermissionConfig::fromValue(const Json& value) {
    PermissionConfig config;
    if (value.is_string()) {
        config.action =
            permissionActionFromString(framework::json::utf8Text(value.get<std::string>()));
    } else if (value.is_object()) {
        auto entries = std::make_shared<Entries>();
        for (auto it = value.begin(); it != value.end(); ++it) {
            entries->emplace_back(framework::json::utf8Text(it.key()), fromValue(it.value()));
        }
        config.nested = std::move(entries);
    } else {
        throw framework::FormatError(QStringLiteral("Invalid permission config: ") +
                                     framework::json::textForm(value));
    }
    return config;
}

Json PermissionConfig::toMap() const {
    if (action) return permissionActionName(*action);
    Json out = Json::object();
    if (nested) {
        for (const auto& [key, entry] : *nested) out[key.toStdString()] = entry.toMap();
    }
    return out;
}

QString PermissionConfig::toString() const {
    if (action)
        return QStringLiteral("PermissionConfig(action: %1)").arg(permissionActionName(*action));
    if (nested) return QStringLiteral("PermissionConfig(nested: %1 entries)").arg(nested->size());
    return QStringLiteral("PermissionConfig(empty)");
}

bool PermissionConfig::operator==(const PermissionConfig& other) const {
    if (action != other.action || bool(nested) != bool(other.nested)) return false;
    return !nested || nested == other.nested || *nested == *other.nested;
}

PermissionRuleset PermissionRuleset::fromConfig(const Json& config) {
    PermissionRuleset ruleset;
    if (!config.is_object()) return ruleset;
    for (auto it = config.begin(); it != config.end(); ++it) {
        ruleset.categories.append(
            {framework::json::utf8Text(it.key()), PermissionConfig::fromValue(it.value())});
    }
    return ruleset;
}

Json PermissionRuleset::toMap() const {
    Json out = Json::object();
    for (const auto& [name, config] : categories) out[name.toStdString()] = config.toMap();
    return out;
}

QString PermissionRuleset::toString() const {
    QStringList names;
    for (const auto& entry : categories) names.append(entry.first);
    return QStringLiteral("PermissionRuleset(categories: %1)")
        .arg(names.join(QStringLiteral(", ")));
}

const PermissionConfig* PermissionRuleset::category(const QString& name) const {
    for (const auto& entry : categories) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

bool PermissionRuleset::operator==(const PermissionRuleset& other) const {
    if (categories.size() != other.categories.size()) return false;
    for (const auto& [name, config] : categories) {
        const PermissionConfig* theirs = other.category(name);
        if (!theirs || !(*theirs == config)) return false;
    }
    return true;
}

}  // namespace velmora
