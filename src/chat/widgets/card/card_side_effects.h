#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace chat {

class ChatMgr;

// The stateless operations the cards, the card runtime and the card view share. UI thread only.
struct CardSideEffects {
    // The kit's confirm dialog in its normal style over `context`'s window: true when confirmed,
    // false when cancelled, none when dismissed; the matching callback runs first.
    static QCoro::Task<std::optional<bool>> confirm(
        QWidget* context, QString text, std::function<void()> onConfirm,
        std::function<void()> onCancel = {}, QString confirmButtonText = QStringLiteral("确定"),
        QString cancelButtonText = QStringLiteral("取消"));
    // Pops the top page of the router `context` lies in when there is one to pop.
    static void popIfPossible(QWidget* context, const QVariant& result = {});
    // The user action "trigger_back" with the node id text as its data.
    static QCoro::Task<> triggerBack(ChatMgr& mgr, QString nodeId);
    // triggerBack with the node id in decimal, not awaited; logged when `mgr` is null or the
    // sending fails.
    static void triggerBackOf(std::shared_ptr<ChatMgr> mgr, qint64 nodeId);
    // The app event "toast" with the text.
    static void toast(const QString& text);
};

}  // namespace chat
