#include "framework/widgets/back_arrow_button.h"

#include <QEvent>

#include "framework/platform/kit_icon.h"
#include "framework/platform/router.h"

namespace framework {

BackArrowButton::BackArrowButton(QWidget* parent, Look) : QToolButton(parent) {
    setObjectName(QStringLiteral("appBarBack"));
    setToolTip(QStringLiteral("返回"));
    setAccessibleName(QStringLiteral("返回"));
    setIcon(kitIcon(QStringLiteral("arrow_back"), QColor(0x0F, 0x17, 0x2A), 24));
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
}

BackArrowButton::BackArrowButton(QWidget* parent, std::function<void()> onBack)
    : BackArrowButton(parent, Look{}) {
    connect(this, &QToolButton::clicked, this, [onBack = std::move(onBack)] { onBack(); });
}

BackArrowButton::BackArrowButton(QWidget* parent) : BackArrowButton(parent, Look{}) {
    hide();
    parent->installEventFilter(this);
    connect(this, &QToolButton::clicked, this, [this] {
        if (Router* router = Router::of(this)) router->back();
    });
}

bool BackArrowButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Show) {
        const Router* router = Router::of(parentWidget());
        setVisible(router && router->canGoBack());
    }
    return QToolButton::eventFilter(watched, event);
}

}  // namespace framework
