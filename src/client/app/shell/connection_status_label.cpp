#include "client/app/shell/connection_status_label.h"

#include <QPointer>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/data/network/network_module.h"

namespace client {

ConnectionStatusLabel::ConnectionStatusLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("connectionStatus"));
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(
        QStringLiteral("#connectionStatus { font-size: 13px; color: #B45309; background: #FEF3C7;"
                       " border-radius: 6px; padding: 6px 8px; }"));
    QPointer<ConnectionStatusLabel> self(this);
    for (const QString& name :
         {framework::EventType::onSocketClose, framework::EventType::onSocketError,
          framework::EventType::onCrowded, framework::EventType::onAuthSuccess}) {
        _handles.append({name, framework::Application::on(
                                   name,
                                   [self](const QVariant&) {
                                       if (self) self->showState();
                                   },
                                   true)});
    }
    showState();
}

ConnectionStatusLabel::~ConnectionStatusLabel() {
    for (const auto& [name, handle] : std::as_const(_handles))
        framework::Application::off(name, handle);
}

void ConnectionStatusLabel::showState() {
    using framework::NetworkModule;
    const bool down = NetworkModule::isStarted() && NetworkModule::isClosed();
    setText(NetworkModule::isCrowded() ? kCrowdedText : kReconnectingText);
    setVisible(down);
}

}  // namespace client
