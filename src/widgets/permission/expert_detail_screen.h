#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/models/user/user_info.h"
#include "framework/models/user/user_permission.h"
#include "models/nodes/permission_node_data.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace framework {
class AuthStore;
class BottomSheetOverlay;
}  // namespace framework

namespace widgets {

class PermissionApi;

// Who looks at the account: the logged-in account's type and its right to edit permissions.
struct AdminViewer {
    qint64 userType = -1;
    std::function<bool()> mayEditPermissions;

    static AdminViewer of(const framework::AuthStore& auth);
    bool isAdministrator() const { return userType == 0 || userType == 1000; }
};

// One account of the user administration: base data and its permission tree for the app
// (loaded after the first frame), and for administrators the edit sheet of nickname, type,
// status and (for type 0) password. An administrator sees no "修改" on a super administrator's
// account. Failed loads keep the placeholders. UI thread only.
class ExpertDetailScreen : public QWidget {
public:
    ExpertDetailScreen(std::shared_ptr<PermissionApi> api, AdminViewer viewer, QString appCode,
                       qint64 userId, qint64 userType, QWidget* parent = nullptr);

    const std::optional<framework::UserInfo>& account() const { return _account; }
    // The grant handed to the permission tab: the loaded one ("" read as "[]"), else an empty one.
    framework::UserPermission findUserPermission() const;
    QPushButton* editButton() const { return _edit; }
    QTabBar* tabs() const { return _tabs; }
    QStackedWidget* pages() const { return _pages; }
    // Opens the edit sheet; the returned overlay closes after a saved edit.
    framework::BottomSheetOverlay* showEditSheet();

private:
    void load();
    void rebuild();
    void submit(QWidget* sheetContent, framework::BottomSheetOverlay* overlay);

    std::shared_ptr<PermissionApi> _api;
    AdminViewer _viewer;
    QString _appCode;
    qint64 _userId;
    qint64 _userType;
    std::optional<framework::UserInfo> _account;
    QList<models::PermissionModuleNodeData> _modules;
    std::optional<framework::UserPermission> _grant;
    QStackedWidget* _body;
    QLabel* _name;
    QLabel* _uid;
    QPushButton* _edit;
    QTabBar* _tabs;
    QStackedWidget* _pages;
    QLabel* _info;
    QWidget* _permissionTab;
};

}  // namespace widgets
