#include "widgets/permission/expert_permissions.h"

#include <QHash>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <optional>

#include "framework/config/application.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/permission_tree_model.h"
#include "widgets/permission/permission_tree_view.h"

namespace widgets {

namespace {

Q_LOGGING_CATEGORY(lcPermissions, "widgets.permission")

// One queue per account and app, shared by every editor of that grant.
std::shared_ptr<framework::AsyncMutex> saveQueue(qint64 userId, const QString& appCode) {
    static QHash<QString, std::shared_ptr<framework::AsyncMutex>> queues;
    auto& queue = queues[QString::number(userId) + u'/' + appCode];
    if (!queue) queue = std::make_shared<framework::AsyncMutex>();
    return queue;
}

struct SaveOutcome {
    bool saved = false;
    std::optional<framework::UserPermission> stored;  // the saved grant, or the re-read one
};

// Waits for the earlier saves of the grant, then saves; on failure reads back what is stored.
// Holds no pointer to the editor, which may be gone by then.
QCoro::Task<SaveOutcome> saveInOrder(std::shared_ptr<PermissionApi> api, qint64 userId,
                                     QString appCode, QString grant) {
    const auto queue = saveQueue(userId, appCode);
    const auto turn = co_await queue->lock();
    SaveOutcome outcome;
    try {
        outcome.stored = co_await api->updateUserPermission(userId, appCode, grant);
        outcome.saved = true;
        co_return outcome;
    } catch (...) {
        // Reported by the client.
    }
    try {
        outcome.stored = co_await api->queryUserAppPermissions(userId, appCode);
    } catch (...) {
        outcome.stored.reset();
    }
    co_return outcome;
}

}  // namespace

ExpertPermissions::ExpertPermissions(std::shared_ptr<PermissionApi> api,
                                     std::function<bool()> mayEdit, qint64 userId, QString appCode,
                                     framework::UserPermission permission,
                                     const QList<models::PermissionModuleNodeData>& modules,
                                     QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _mayEdit(std::move(mayEdit)),
      _userId(userId),
      _appCode(std::move(appCode)),
      _permission(std::move(permission)),
      _modules(modules),
      _model(new PermissionTreeModel(PermissionTreeModel::Style::SingleAccount, this)),
      _view(new PermissionTreeView(true, this)) {
    setFixedHeight(400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_view);
    _view->setModel(_model);
    connect(_model, &PermissionTreeModel::checkRequested, this,
            [this](const QModelIndex& index, bool checked) { tick(index, checked); });
    redraw(_permission.permission);
}

bool ExpertPermissions::mayEditPermissions(const framework::AuthStore& auth) {
    return auth.isAdminOrSuper() || auth.hasPermission(QStringLiteral("permission:edit"));
}

void ExpertPermissions::redraw(const QString& storedGrant) {
    PermissionTree::Nodes fresh = PermissionTree::fromModules(_modules, true);
    try {
        fresh = PermissionTree::overlay(fresh, storedGrant);
    } catch (const framework::JsonTypeError& e) {
        qCWarning(lcPermissions) << "Stored grant unreadable (non-fatal):" << e.what();
    }
    _model->setRoots(std::move(fresh));
}

void ExpertPermissions::tick(const QModelIndex& index, bool checked) {
    if (!_mayEdit()) {
        framework::Application::toast(QStringLiteral("您没有权限修改"));
        return;
    }
    _model->setChecked(index, checked);
    framework::bindTo(
        this, saveInOrder(_api, _userId, _appCode, PermissionTree::encode(_model->roots())),
        [this](const SaveOutcome& outcome) {
            if (!outcome.stored) return;
            _permission = *outcome.stored;
            if (outcome.saved) {
                framework::Application::toast(QStringLiteral("修改成功"));
            } else {
                redraw(_permission.permission);
            }
        },
        QStringLiteral("Permission save"));
}

}  // namespace widgets
