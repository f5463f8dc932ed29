#include "velmora/widgets/harness/harness_admin_dialogs.h"

#include "framework/config/application.h"

namespace velmora {

QCoro::Task<> PlaceholderHarnessAdminDialogs::showPreflightDialog(
    QWidget*, std::shared_ptr<models::HarnessApi>, int, QString, int, QObject*,
    HarnessLoadedPackages, std::function<HarnessLoadedPackages()>) {
    framework::Application::toast(QStringLiteral("安装预检尚未接入"));
    co_return;
}

}  // namespace velmora
