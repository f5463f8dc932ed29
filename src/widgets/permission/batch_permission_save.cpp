#include "widgets/permission/batch_permission_save.h"

#include <QLoggingCategory>
#include <exception>

#include "framework/platform/fire_and_forget.h"
#include "widgets/api/permission_api.h"

namespace widgets {

namespace {

Q_LOGGING_CATEGORY(lcBatch, "widgets.permission.batch")

QString reasonOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

BatchPermissionSave::BatchPermissionSave(std::shared_ptr<PermissionApi> api, QList<qint64> userIds,
                                         QString appCode, QString grant)
    : _api(std::move(api)),
      _userIds(std::move(userIds)),
      _appCode(std::move(appCode)),
      _grant(std::move(grant)) {}

BatchPermissionSave* BatchPermissionSave::start(std::shared_ptr<PermissionApi> api,
                                                QList<qint64> userIds, QString appCode,
                                                QString grant) {
    auto* save = new BatchPermissionSave(std::move(api), std::move(userIds), std::move(appCode),
                                         std::move(grant));
    framework::fireAndForget(save->run(), QStringLiteral("Batch permission save"));
    return save;
}

QCoro::Task<> BatchPermissionSave::run() {
    int successes = 0;
    int failures = 0;
    const int total = int(_userIds.size());
    for (int i = 0; i < total; ++i) {
        const qint64 id = _userIds[i];
        std::exception_ptr failure;
        try {
            co_await _api->updateUserPermission(id, _appCode, _grant);
            ++successes;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            ++failures;
            qCDebug(lcBatch).noquote() << "Failed to update permission for user " +
                                              QString::number(id) + ": " + reasonOf(failure);
        }
        Q_EMIT progressed(i + 1, total);
    }
    Q_EMIT finished(successes, failures);
    deleteLater();
}

}  // namespace widgets
