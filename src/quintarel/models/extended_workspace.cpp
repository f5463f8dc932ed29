#include "quintarel/models/extended_workspace.h"

#include <QFileInfo>
#include <QUuid>

#include "framework/core/clock.h"
#include "quintarel/models/local_iso_time.h"

namespace quintarel {

namespace {

using framework::Json;

const char* const kTypeNames[] = {"project", "knowledgeBase", "client", "custom"};

const Json& workspaceMember(const Json& json, const char* key) {
    static const Json null;
    const auto it = json.find(key);
    return it == json.end() ? null : *it;
}

std::optional<QString> workspaceText(const Json& json, const char* key) {
    const Json& value = workspaceMember(json, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw framework::JsonTypeError(key, "must be a string");
    return framework::json::utf8Text(value.get<std::string>());
}

QString workspaceRequiredText(const Json& json, const char* key) {
    const auto value = workspaceText(json, key);
    if (!value) throw framework::JsonTypeError(key, "is required");
    return *value;
}

std::optional<bool> workspaceFlag(const Json& json, const char* key) {
    const Json& value = workspaceMember(json, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_boolean()) throw framework::JsonTypeError(key, "must be a boolean");
    return value.get<bool>();
}

}  // namespace

QString extendedWorkspaceTypeText(ExtendedWorkspaceType type) {
    return QStringLiteral("ExtendedWorkspaceType.") + QString::fromLatin1(kTypeNames[int(type)]);
}

ExtendedWorkspace ExtendedWorkspace::create(QString name, QString localPath,
                                            ExtendedWorkspaceType type, QString vfsAlias,
                                            WorkspacePermissions permissions) {
    ExtendedWorkspace w;
    w.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    w.name = std::move(name);
    w.localPath = std::move(localPath);
    w.type = type;
    w.vfsAlias = std::move(vfsAlias);
    w.permissions = permissions;
    w.createdAt = framework::Clock::now();
    return w;
}

bool ExtendedWorkspace::exists() const { return QFileInfo(localPath).isDir(); }

ExtendedWorkspace ExtendedWorkspace::copyWith(bool newAutoMount) const {
    ExtendedWorkspace copy = *this;
    copy.autoMount = newAutoMount;
    return copy;
}

Json ExtendedWorkspace::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["localPath"] = localPath;
    json["type"] = kTypeNames[int(type)];
    json["vfsAlias"] = vfsAlias;
    json["permissions"] = Json{{"read", permissions.read}, {"write", permissions.write}};
    json["autoMount"] = autoMount;
    if (description) json["description"] = *description;
    json["createdAt"] = createdAt.toString(Qt::ISODateWithMs);
    return json;
}

ExtendedWorkspace ExtendedWorkspace::fromJson(const Json& json) {
    if (!json.is_object()) throw framework::JsonTypeError("workspace", "must be an object");
    ExtendedWorkspace w;
    w.id = workspaceText(json, "id").value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    w.name = workspaceRequiredText(json, "name");
    w.localPath = workspaceRequiredText(json, "localPath");
    w.type = ExtendedWorkspaceType::custom;
    const Json& type = workspaceMember(json, "type");
    for (int i = 0; i < 4; ++i) {
        if (type.is_string() && type.get<std::string>() == kTypeNames[i])
            w.type = ExtendedWorkspaceType(i);
    }
    w.vfsAlias = workspaceRequiredText(json, "vfsAlias");
    const Json& permissions = workspaceMember(json, "permissions");
    if (!permissions.is_null()) {
        if (!permissions.is_object())
            throw framework::JsonTypeError("permissions", "must be an object");
        w.permissions.read = workspaceFlag(permissions, "read").value_or(true);
        w.permissions.write = workspaceFlag(permissions, "write").value_or(false);
    }
    w.autoMount = workspaceFlag(json, "autoMount").value_or(false);
    w.description = workspaceText(json, "description");
    const auto created = workspaceText(json, "createdAt");
    w.createdAt =
        (created ? parseLocalIsoTime(*created) : std::nullopt).value_or(framework::Clock::now());
    return w;
}

}  // namespace quintarel
