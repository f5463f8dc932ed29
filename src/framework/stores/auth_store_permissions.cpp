#include <QSet>

#include "framework/config/config.h"
#include "framework/constants/code_labels.h"
#include "framework/core/errors.h"
#include "framework/platform/deployment_settings.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/stores/auth_store.h"

namespace framework {

namespace {

const QSet<QString>& alwaysShownTileKeys() {
    static const QSet<QString> keys = {QStringLiteral("dashboard"),     QStringLiteral("project"),
                                       QStringLiteral("solution"),      QStringLiteral("subject"),
                                       QStringLiteral("data"),          QStringLiteral("device"),
                                       QStringLiteral("creative-bench")};
    return keys;
}

}  // namespace

QString AuthStore::userTypeStr() const { return userTypeLabel(_userType); }

QString AuthStore::userTypeLabel(qint64 type) {
    switch (type) {
        case 0:
            return QStringLiteral("管理员");
        case 1:
            return QStringLiteral("访客");
        case 2:
            return QStringLiteral("用户");
        case 100:
            return QStringLiteral("专家");
        case 101:
            return QStringLiteral("个人");
        case 200:
            return QStringLiteral("治疗师");
        case 210:
            return QStringLiteral("护理");
        case 500:
            return QStringLiteral("测试");
        case 1000:
            return QStringLiteral("超管理员");
        default:
            return QStringLiteral("未知");
    }
}

QString AuthStore::nickName() const {
    return _userInfo ? _userInfo->nickName : QStringLiteral("佚名");
}

QString AuthStore::avatar() const {
    if (_userInfo) return _userInfo->formatAvatar();
    return defaultAvatarUrl();
}

QString AuthStore::defaultAvatarUrl() {
    return DeploymentSettings::value(QStringLiteral("avatar_base_url"),
                                     QStringLiteral("http://127.0.0.1:8080")) +
           kDefaultAvatarPath;
}

bool AuthStore::isDriskTestMerchant() const {
    // An unset setting must not match an account without a tenant.
    const QString testMerchant = DeploymentSettings::value(QStringLiteral("scholar_test_merchant"));
    return !testMerchant.isEmpty() && _merchant == testMerchant;
}

bool AuthStore::hasPermission(const QString& key) const {
    return _userPermissions && _userPermissions->permissions.value(key, false);
}

bool AuthStore::hasCtrlPermission(qint64 ownerId) const {
    return ownerId == _userId || isAdminOrSuper();
}

QList<FlowIndexNodeData> AuthStore::getIndexByGroup() const {
    if (!_userPermissions) return {};
    return _userPermissions->indexes.value(3);
}

qint64 AuthStore::getJsonId() const {
    return jsons().value(QStringLiteral("bench-preinquiry-v2"), -1);
}

QList<QString> AuthStore::pages() const {
    return _userPermissions ? _userPermissions->pages : QList<QString>();
}

QMap<QString, qint64> AuthStore::jsons() const {
    return _userPermissions ? _userPermissions->jsons : QMap<QString, qint64>();
}

QString AuthStore::homePage() const {
    const QList<QString> permitted = pages();
    if (permitted.isEmpty()) return Config::homeRoute;
    return QLatin1Char('/') + permitted.first();
}

QString AuthStore::productName() const { return ProductLine::toName(int(_productLine)); }

QList<SideBarTiles> AuthStore::resetSidebarTileList(const QList<SideBarTiles>& candidates) {
    const QList<QString> permitted = pages();
    QList<SideBarTiles> shown;
    for (const SideBarTiles& tile : candidates) {
        if (permitted.contains(tile.key) || alwaysShownTileKeys().contains(tile.key)) {
            shown.append(tile);
        }
    }
    setSidebarTiles(shown);
    return shown;
}

QCoro::Task<UserPermissions> AuthStore::queryMyPermission(bool forceRefresh) {
    // A copy: co_return of a member lvalue would move out of it (the task's promise takes a
    // forwarding reference and moves).
    if (!forceRefresh && _userPermissions) co_return UserPermissions(*_userPermissions);
    const quint64 session = _session;
    UserPermissions answer = co_await _repository->queryMyPermission();
    if (_session != session) {
        throw StateError(QStringLiteral("the account changed while its permissions were asked"));
    }
    setUserPermissions(answer);
    fireAndForget(setUserInfo(answer.userInfo), QStringLiteral("storing userInfo"));
    co_return answer;
}

}  // namespace framework
