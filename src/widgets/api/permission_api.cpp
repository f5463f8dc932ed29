#include "widgets/api/permission_api.h"

#include <QUrl>

#include "framework/data/network/endpoints.h"

namespace widgets {

using framework::AdminEndpoints;
using framework::Json;
using framework::JsonTypeError;

namespace {

QString segment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

const Json& objectData(const Json& data) {
    if (!data.is_object()) throw JsonTypeError("data", "the reply holds no object");
    return data;
}

QList<models::PermissionModuleNodeData> modulesOf(const Json& data, std::string_view what) {
    if (!data.is_array()) throw JsonTypeError(std::string(what), "the modules are no list");
    QList<models::PermissionModuleNodeData> modules;
    modules.reserve(qsizetype(data.size()));
    for (const Json& e : data) modules.append(models::PermissionModuleNodeData::fromJson(e));
    return modules;
}

}  // namespace

QCoro::Task<framework::PageResult<framework::UserInfo>> PermissionApi::queryExpertPage(
    qint64 page, QString keyword, QString merchant, QString order, QString sort,
    QList<qint64> userTypes) {
    Json body = Json::object();
    body["keyword"] = keyword;
    body["merchant"] = merchant;
    body["userType"] = 100;
    body["order"] = order;
    body["sort"] = sort;
    body["current"] = page;
    body["size"] = 12;
    Json types = Json::array();
    for (qint64 t : userTypes) types.push_back(t);
    body["userTypes"] = std::move(types);
    return decodeData<framework::PageResult<framework::UserInfo>>(
        dioClient().post(AdminEndpoints::queryAllUserPage(), std::move(body)),
        [](const Json& data) {
            return framework::PageResult<framework::UserInfo>::fromJson(
                data, &framework::UserInfo::fromJson);
        });
}

QCoro::Task<framework::UserInfo> PermissionApi::queryExpertInfo(qint64 userId) {
    return decodeData<framework::UserInfo>(
        dioClient().get(framework::Endpoints::queryExpertInfo() + u'/' + QString::number(userId)),
        [](const Json& data) { return framework::UserInfo::fromJson(objectData(data)); });
}

QCoro::Task<framework::UserPermission> PermissionApi::queryUserAppPermissions(qint64 userId,
                                                                              QString appCode) {
    Json body = Json::object();
    body["id"] = userId;
    body["appCode"] = appCode;
    return decodeData<framework::UserPermission>(
        dioClient().post(AdminEndpoints::queryUserAppPermissions(), std::move(body)),
        [](const Json& data) { return framework::UserPermission::fromJson(objectData(data)); });
}

QCoro::Task<QList<models::PermissionModuleNodeData>> PermissionApi::queryAppUserPermission(
    QString appCode, qint64 userType) {
    return decodeData<QList<models::PermissionModuleNodeData>>(
        dioClient().get(AdminEndpoints::queryAppPermission() + u'/' + segment(appCode) + u'/' +
                        QString::number(userType)),
        [](const Json& data) { return modulesOf(data, "data"); });
}

QCoro::Task<PermissionApi::AppModules> PermissionApi::queryAppPermissions(QString merchant) {
    return decodeData<AppModules>(
        dioClient().get(AdminEndpoints::queryAppPermissions() + u'/' + segment(merchant) +
                        QStringLiteral("/100")),
        [](const Json& data) {
            AppModules apps;
            for (const auto& [code, modules] : objectData(data).items()) {
                apps.append({framework::json::utf8Text(code), modulesOf(modules, code)});
            }
            return apps;
        });
}

QCoro::Task<framework::UserPermission> PermissionApi::updateUserPermission(qint64 userId,
                                                                           QString appCode,
                                                                           QString permission) {
    Json body = Json::object();
    body["userId"] = userId;
    body["appCode"] = appCode;
    body["permission"] = permission;
    return decodeData<framework::UserPermission>(
        dioClient().post(AdminEndpoints::updateUserPermission(), std::move(body)),
        [](const Json& data) { return framework::UserPermission::fromJson(objectData(data)); });
}

QCoro::Task<framework::UserInfo> PermissionApi::updateUserInfo(QString jsonText) {
    return decodeData<framework::UserInfo>(
        dioClient().post(AdminEndpoints::updateUserInfo(), jsonText),
        [](const Json& data) { return framework::UserInfo::fromJson(objectData(data)); });
}

QCoro::Task<Json> PermissionApi::importUser(std::optional<qint64> age, qint64 gender,
                                            QString nickName, QString phone, QString password,
                                            QString staffNumber, qint64 userType,
                                            QString department) {
    Json body = Json::object();
    body["phone"] = phone;
    body["pwd"] = password;
    body["nickName"] = nickName;
    body["age"] = age ? Json(*age) : Json(nullptr);
    body["gender"] = gender;
    body["workUnit"] = department;
    body["userType"] = userType;
    body["channel"] = "default";
    body["unionId"] = staffNumber;
    return decodeData<Json>(dioClient().post(AdminEndpoints::importUser(), std::move(body)),
                            [](const Json& data) { return objectData(data); });
}

}  // namespace widgets
