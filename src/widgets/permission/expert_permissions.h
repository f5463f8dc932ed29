#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/models/user/user_permission.h"
#include "models/nodes/permission_node_data.h"

namespace framework {
class AuthStore;
}

namespace widgets {

class PermissionApi;
class PermissionTreeModel;
class PermissionTreeView;

// One account's permission tree for one app, built once from the offered modules with the
// stored grant laid over it (a grant that cannot be read opens unchecked, logged). Every
// accepted tick saves the whole tree at once; saves of one account and app reach the server in
// the order of the ticks, also across editors. A save shows "修改成功" and keeps the stored text;
// a failed one (reported by the client) re-reads the stored grant and redraws the tree from it.
// Without edit rights a tick shows "您没有权限修改" and changes nothing. UI thread only.
class ExpertPermissions : public QWidget {
    Q_OBJECT

public:
    ExpertPermissions(std::shared_ptr<PermissionApi> api, std::function<bool()> mayEdit,
                      qint64 userId, QString appCode, framework::UserPermission permission,
                      const QList<models::PermissionModuleNodeData>& modules,
                      QWidget* parent = nullptr);

    // An administrator, a super administrator or an account permitted "permission:edit".
    static bool mayEditPermissions(const framework::AuthStore& auth);

    const framework::UserPermission& permission() const { return _permission; }
    PermissionTreeModel* model() const { return _model; }
    PermissionTreeView* view() const { return _view; }

private:
    void tick(const QModelIndex& index, bool checked);
    void redraw(const QString& storedGrant);

    std::shared_ptr<PermissionApi> _api;
    std::function<bool()> _mayEdit;
    qint64 _userId;
    QString _appCode;
    framework::UserPermission _permission;
    QList<models::PermissionModuleNodeData> _modules;
    PermissionTreeModel* _model;
    PermissionTreeView* _view;
};

}  // namespace widgets
