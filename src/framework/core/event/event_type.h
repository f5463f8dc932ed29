#pragma once

#include <QString>

namespace framework {

// Names of the events that the gateway client puts on the app event bus.
class EventType {
public:
    // Followed by the node number; for chat and push frames also by "_" and the chat id.
    static inline const QString onSocketMsg = QStringLiteral("onSocketMsg_");
    static inline const QString onAuthSuccess = QStringLiteral("onAuthSuccess");
    static inline const QString onOffline = QStringLiteral("onOffline");
    static inline const QString onCrowded = QStringLiteral("onCrowded");
    static inline const QString onNodeError = QStringLiteral("onNodeError");
    static inline const QString onSocketClose = QStringLiteral("onSocketClose");
    static inline const QString onSocketError = QStringLiteral("onSocketError");
    static inline const QString reconnected = QStringLiteral("reconnected");

    // The per-chat event of the chat node (node 11).
    static QString buildSubMsg(qint64 chatId) {
        return onSocketMsg + QStringLiteral("11_") + QString::number(chatId);
    }
};

}  // namespace framework
