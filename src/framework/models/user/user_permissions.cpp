#include "framework/models/user/user_permissions.h"

#include "framework/core/json/json_fields.h"

namespace framework {

namespace {

// Group numbers travel as object keys: a decimal integer, optionally negative, nothing else.
qint64 groupNumberOf(const QString& key) {
    bool ok = false;
    const qint64 number = key.toLongLong(&ok, 10);
    if (!ok || key.trimmed() != key || key.startsWith(u'+')) {
        throw JsonTypeError("indexes",
                            "group key \"" + key.toStdString() + "\" is not a decimal integer");
    }
    return number;
}

template <class V>
Json permissionMapToJson(const QMap<QString, V>& map) {
    Json out = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) out[it.key().toStdString()] = it.value();
    return out;
}

}  // namespace

constexpr auto kUserFunctionFields = json::fields<UserFunction>(
    "UserFunction", json::required("text", &UserFunction::text),
    json::required("code", &UserFunction::code), json::required("jsonId", &UserFunction::jsonId),
    json::required("type", &UserFunction::type));

UserFunction UserFunction::fromJson(const Json& j) { return kUserFunctionFields.decode(j); }

Json UserFunction::toJson() const { return kUserFunctionFields.encode(*this); }

UserPermissions UserPermissions::fromJson(const Json& j) {
    json::expectObject(j, "UserPermissions");
    UserPermissions p;
    p.userInfo = UserInfo::fromJson(json::requireObject(j, "userInfo"));
    p.pages = json::optList<QString>(j, "pages", [](const Json& e) {
                  return json::toString(e, "pages");
              }).value_or(QList<QString>{});
    p.permissions = json::optMap<bool>(j, "permissions", [](const Json& v) {
                        return json::toBool(v, "permissions");
                    }).value_or(QMap<QString, bool>{});
    p.jsons = json::optMap<qint64>(j, "jsons", [](const Json& v) {
                  return json::toInt(v, "jsons");
              }).value_or(QMap<QString, qint64>{});
    const auto indexesByKey =
        json::optMap<QList<FlowIndexNodeData>>(j, "indexes", [](const Json& v) {
            return json::toList<FlowIndexNodeData>(v, "indexes", &FlowIndexNodeData::fromJson);
        }).value_or(QMap<QString, QList<FlowIndexNodeData>>{});
    for (auto it = indexesByKey.cbegin(); it != indexesByKey.cend(); ++it) {
        p.indexes.insert(groupNumberOf(it.key()), it.value());
    }
    p.functions = json::optMap<QList<UserFunction>>(j, "functions", [](const Json& v) {
                      return json::toList<UserFunction>(v, "functions", &UserFunction::fromJson);
                  }).value_or(QMap<QString, QList<UserFunction>>{});
    return p;
}

Json UserPermissions::toJson() const {
    Json indexesJson = Json::object();
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it) {
        indexesJson[std::to_string(it.key())] = it.value();
    }
    return {{"userInfo", userInfo},
            {"pages", pages},
            {"permissions", permissionMapToJson(permissions)},
            {"jsons", permissionMapToJson(jsons)},
            {"indexes", indexesJson},
            {"functions", permissionMapToJson(functions)}};
}

}  // namespace framework
