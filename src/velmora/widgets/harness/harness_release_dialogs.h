#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace models {
class HarnessApi;
struct HarnessManifestRelease;
}  // namespace models

namespace velmora {

// The context a new release draft starts from.
struct HarnessDraftContext {
    int product = 1;
    int languageType = 1;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    QString channel;
};

// "新建发布草稿": six dimension rows starting at `context`; "创建草稿" saves a draft (status 1,
// no manifest), toasts "草稿已创建" and awaits `onCreated`; a failure, or an answered release
// that is no draft, toasts "创建失败: <text>" and leaves the list as it was.
QCoro::Task<> showNewReleaseDraftDialog(QWidget* opener, HarnessDraftContext context,
                                        QList<int> languageTypes,
                                        std::shared_ptr<models::HarnessApi> api,
                                        std::function<QCoro::Task<>()> onCreated);

// "发布确认": full or gray publishing of a draft. Completes true when the server published it,
// that is when the release it answers with reads as published; otherwise toasts the failure.
QCoro::Task<bool> showPublishDialog(QWidget* opener, models::HarnessManifestRelease release,
                                    std::shared_ptr<models::HarnessApi> api);

// "确认回滚": rolls a published release back to a chosen or automatic target with a required
// reason. Completes true when the server accepted it.
QCoro::Task<bool> showRollbackConfirmDialog(QWidget* opener, models::HarnessManifestRelease release,
                                            std::shared_ptr<models::HarnessApi> api);

// The toast of a failed publish or rollback: a request failure's message through the release
// error texts, any other failure "<verdict><text>".
QString releaseActionFailureText(const std::exception& error, const QString& verdict);

// The server decides the status of the release it stores, so an action took effect only when the
// release it answers with has the status asked for (an empty answer has none). Nothing when it
// has; otherwise the reason to show after the action's failure prefix.
// "服务端未发布此版本（<status text>）"
std::optional<QString> releaseNotPublishedReason(const models::HarnessManifestRelease& stored);
// "服务端未创建草稿（<status text>）"
std::optional<QString> releaseNotDraftReason(const models::HarnessManifestRelease& stored);

}  // namespace velmora
