#include "client/screen/page_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "framework/platform/kit_icon.h"
#include "framework/platform/router.h"

namespace client {

PageAppBar::PageAppBar(QString title, QList<QWidget*> actions, QWidget* parent)
    : QWidget(parent), _title(new QLabel(std::move(title), this)) {
    setFixedHeight(56);
    _title->setObjectName(QStringLiteral("appBarTitle"));
    _title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #0F172A;"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(_title);
    row->addStretch();
    for (QWidget* action : actions) {
        action->setParent(this);
        row->addWidget(action);
    }
}

void PageAppBar::showBackWhenPoppable() {
    if (_back) return;
    _back = new QToolButton(this);
    _back->setObjectName(QStringLiteral("appBarBack"));
    _back->setToolTip(QStringLiteral("返回"));
    _back->setAccessibleName(QStringLiteral("返回"));
    _back->setIcon(framework::kitIcon(QStringLiteral("arrow_back"), QColor(0x0F, 0x17, 0x2A), 24));
    _back->setIconSize(QSize(24, 24));
    _back->setAutoRaise(true);
    _back->hide();
    connect(_back, &QToolButton::clicked, this, [this] {
        if (framework::Router* router = framework::Router::of(this); router && router->canPop()) {
            router->pop();
        }
    });
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, _back);
}

void PageAppBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_back) {
        const framework::Router* router = framework::Router::of(this);
        _back->setVisible(router && router->canPop());
    }
}

}  // namespace client
