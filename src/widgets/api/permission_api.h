#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "framework/core/json/json.h"
#include "framework/data/network/http/base_api.h"
#include "framework/models/page_result.h"
#include "framework/models/user/user_info.h"
#include "framework/models/user/user_permission.h"
#include "models/nodes/permission_node_data.h"

namespace widgets {

// Account and permission administration of a tenant. Stateless; calls run on the UI thread and
// may overlap. Every failure (HTTP, envelope, a `data` of the wrong shape) goes through onError
// and is thrown again unchanged. Text path segments are percent-encoded.
class PermissionApi : public framework::BaseAPI {
public:
    // The modules each app of a tenant offers, in the reply's key order.
    using AppModules = QList<std::pair<QString, QList<models::PermissionModuleNodeData>>>;

    using BaseAPI::BaseAPI;

    // One page of 12 accounts of the tenant `merchant`; `order` "ASC" or "DESC", `sort` one of
    // "createTime", "updateTime", "loginTime", "status".
    QCoro::Task<framework::PageResult<framework::UserInfo>> queryExpertPage(
        qint64 page, QString keyword, QString merchant, QString order, QString sort,
        QList<qint64> userTypes);
    QCoro::Task<framework::UserInfo> queryExpertInfo(qint64 userId);
    // Fails when `data` is not an object (the account has no stored grant).
    QCoro::Task<framework::UserPermission> queryUserAppPermissions(qint64 userId, QString appCode);
    QCoro::Task<QList<models::PermissionModuleNodeData>> queryAppUserPermission(QString appCode,
                                                                                qint64 userType);
    // The expert modules (user type 100) of every app of the tenant.
    QCoro::Task<AppModules> queryAppPermissions(QString merchant);
    // Replaces the account's whole grant for the app; yields the grant as stored.
    QCoro::Task<framework::UserPermission> updateUserPermission(qint64 userId, QString appCode,
                                                                QString permission);
    // `jsonText` is sent byte for byte as the body.
    QCoro::Task<framework::UserInfo> updateUserInfo(QString jsonText);
    // Creates one account; yields the reply's `data` object ({importStatus, userId, msg}).
    QCoro::Task<framework::Json> importUser(std::optional<qint64> age, qint64 gender,
                                            QString nickName, QString phone, QString password,
                                            QString staffNumber, qint64 userType,
                                            QString department);
};

}  // namespace widgets
