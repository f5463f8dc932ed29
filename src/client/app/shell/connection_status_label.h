#pragma once

#include <QLabel>

#include "framework/core/event/event_bus.h"

namespace client {

// The sidebar's note that the live gateway connection is down: "服务连接中..." while it is
// being reopened, "连接已断开，请先重新连接" after the account was signed in elsewhere (only the
// crowded dialog reconnects then). Hidden while the connection is verified, and before the
// gateway was started. Follows the gateway's bus events; UI thread only.
class ConnectionStatusLabel : public QLabel {
    Q_OBJECT
public:
    static inline const QString kReconnectingText = QStringLiteral("服务连接中...");
    static inline const QString kCrowdedText = QStringLiteral("连接已断开，请先重新连接");

    explicit ConnectionStatusLabel(QWidget* parent = nullptr);
    ~ConnectionStatusLabel() override;

private:
    void showState();

    QList<QPair<QString, framework::EventBus::Handle>> _handles;
};

}  // namespace client
