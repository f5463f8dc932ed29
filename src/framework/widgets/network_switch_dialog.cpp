#include "framework/widgets/network_switch_dialog.h"

#include <QCoroTimer>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

#include "framework/config/config.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/platform/process_exit.h"
#include "framework/widgets/dialogs.h"

Q_LOGGING_CATEGORY(lcNetworkSwitch, "framework.config.switch")

namespace framework {

namespace {

enum class SwitchTarget { internal, external };

// Stores the flags of the target environment and ends the process. The writes are awaited:
// ending the process first could lose the choice.
QCoro::Task<> switchEnvironment(SwitchTarget target, int delayMs,
                                std::shared_ptr<SharedPreferenceHelper> prefs) {
    Config::isInternal = target == SwitchTarget::internal;
    Config::isInternalDemo = false;
    const bool internalSaved = co_await prefs->saveIsInternal(Config::isInternal);
    const bool demoSaved = co_await prefs->saveIsInternalDemo(Config::isInternalDemo);
    if (!internalSaved || !demoSaved) {
        qCWarning(lcNetworkSwitch) << "The environment choice could not be stored";
    }
    if (delayMs > 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    }
    ProcessExit::exit(0);
}

}  // namespace

QCoro::Task<> showNetworkSwitchDialog(QWidget* context,
                                      std::shared_ptr<SharedPreferenceHelper> prefs) {
    const bool demo = Config::isInternal && Config::isInternalDemo;
    ConfirmOptions options;
    if (!Config::isInternal) {
        options.confirmButtonText = QStringLiteral("院内使用");
        options.cancelButtonText = QStringLiteral("取消");
    } else {
        options.confirmButtonText = QStringLiteral("院外使用");
        options.cancelButtonText = demo ? QStringLiteral("院内使用") : QStringLiteral("取消");
    }
    // Named, not temporaries of the co_await expression: g++ 12 destroys those twice.
    QCoro::Task<std::optional<bool>> asking = showConfirm(
        context, QStringLiteral("选择版本，确保网络正常，切换后应用需重新启动！"), options);
    const std::optional<bool> answer = co_await std::move(asking);
    // Dismissing the dialog (Escape, the close button) leaves every environment as it is.
    if (!answer) co_return;
    if (*answer) {
        if (!Config::isInternal) {
            co_await switchEnvironment(SwitchTarget::internal, 100, prefs);
        } else {
            co_await switchEnvironment(SwitchTarget::external, 0, prefs);
        }
    } else if (demo) {
        co_await switchEnvironment(SwitchTarget::internal, 0, prefs);
    }
}

}  // namespace framework
