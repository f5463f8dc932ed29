#include "chat/widgets/card/card_side_effects.h"

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/router.h"
#include "framework/widgets/dialogs.h"

namespace chat {

QCoro::Task<std::optional<bool>> CardSideEffects::confirm(QWidget* context, QString text,
                                                          std::function<void()> onConfirm,
                                                          std::function<void()> onCancel,
                                                          QString confirmButtonText,
                                                          QString cancelButtonText) {
    framework::ConfirmOptions options;
    options.confirm = std::move(onConfirm);
    options.cancel = std::move(onCancel);
    options.confirmButtonText = std::move(confirmButtonText);
    options.cancelButtonText = std::move(cancelButtonText);
    options.dialogType = framework::DialogType::normal;
    co_return co_await framework::showConfirm(context, std::move(text), std::move(options));
}

void CardSideEffects::popIfPossible(QWidget* context, const QVariant& result) {
    framework::Router* router = framework::Router::of(context);
    if (router && router->canPop()) router->pop(result);
}

QCoro::Task<> CardSideEffects::triggerBack(ChatMgr& mgr, QString nodeId) {
    co_await mgr.userAction(QStringLiteral("trigger_back"), QString(), std::move(nodeId), -1);
}

void CardSideEffects::triggerBackOf(std::shared_ptr<ChatMgr> mgr, qint64 nodeId) {
    if (!mgr) {
        qCWarning(lcChat) << "card back (non-fatal): no chat manager";
        return;
    }
    framework::fireAndForget(
        [](std::shared_ptr<ChatMgr> held, QString node) -> QCoro::Task<> {
            co_await triggerBack(*held, std::move(node));
        }(std::move(mgr), QString::number(nodeId)),
        QStringLiteral("card back"));
}

void CardSideEffects::toast(const QString& text) {
    framework::Application::emit(framework::EventType::toast, text);
}

}  // namespace chat
