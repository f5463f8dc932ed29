#include "client/screen/back_arrow_button.h"

#include <QEvent>

#include "framework/platform/kit_icon.h"
#include "framework/platform/router.h"

namespace client {

BackArrowButton::BackArrowButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("appBarBack"));
    setToolTip(QStringLiteral("返回"));
    setAccessibleName(QStringLiteral("返回"));
    setIcon(framework::kitIcon(QStringLiteral("arrow_back"), QColor(0x0F, 0x17, 0x2A), 24));
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    hide();
    parent->installEventFilter(this);
    connect(this, &QToolButton::clicked, this, [this] {
        if (framework::Router* router = framework::Router::of(this); router && router->canPop()) {
            router->pop();
        }
    });
}

bool BackArrowButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Show) {
        const framework::Router* router = framework::Router::of(parentWidget());
        setVisible(router && router->canPop());
    }
    return QToolButton::eventFilter(watched, event);
}

}  // namespace client
