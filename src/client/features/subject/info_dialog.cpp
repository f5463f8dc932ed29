#include "client/features/subject/info_dialog.h"

#include "client/features/common/global.h"
#include "framework/platform/fire_and_forget.h"

namespace client {

void showInfoDialog(const QString& message, framework::DialogType type) {
    framework::fireAndForget(
        [](QString text, framework::DialogType kind) -> QCoro::Task<> {
            co_await Global::showInfo(text, {}, kind);
        }(message, type),
        QStringLiteral("information dialog"));
}

}  // namespace client
